// The start procedure: find the page folder, start the data server there, keep its handle in
// the slot and probe, without holding the event loop, until it accepts connections.
#pragma once

#include "supervisor/main_loop_timer.hpp"
#include "supervisor/readiness_probe.hpp"
#include "supervisor/server_process.hpp"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillora::shell {

// A start-up failure the application can't work around; what() is the message to show.
class fatal_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct supervisor_io {
    std::function<std::filesystem::path()> resolve_resource_folder;
    log_sink log;
    connector connect;
    scheduler schedule;
};

// The operating system's own: the running executable's resource folder, a real connection
// attempt on 127.0.0.1:`port`, pauses on the main loop through `timer`.
supervisor_io system_io(unsigned short port, log_sink log, main_loop_timer& timer);

struct server_start {
    std::filesystem::path program;
    bool ready = false; // false when the probe gave up
};

// Starts the server, then probes it; `answered` runs once the probe has ended. Throws
// fatal_error with "failed to get resource dir: ..." or "failed to start Python server: ...";
// a server that never answers is not an error.
void start_server(const std::vector<std::string>& server_arguments, server_process& slot,
                  const supervisor_io& io, std::function<void(const server_start&)> answered);

} // namespace quillora::shell
