// The start procedure: find the page folder, start the data server there, keep its handle in
// the slot and probe, without holding the event loop, until it proves it is the server started.
#pragma once

#include "supervisor/main_loop_timer.hpp"
#include "supervisor/pipe_lines.hpp"
#include "supervisor/readiness_probe.hpp"
#include "supervisor/ready_request.hpp"
#include "supervisor/server_process.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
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
    attempt try_once;
    scheduler schedule;
};

// The operating system's own: the running executable's resource folder, GET /api/ready on
// 127.0.0.1:`port` through `request`, checked against `secret`, pauses on the main loop through
// `timer`.
supervisor_io system_io(unsigned short port, const std::string& secret, log_sink log,
                        main_loop_timer& timer, ready_request& request);

struct server_launch {
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment; // added to the shell's own
    // Runs on the main loop when the child ends, unless its handle was released before.
    std::function<void(std::uint32_t pid, int wait_status)> ended;
    line_sink output; // each line of the child's standard output and error, on the main loop
};

struct server_start {
    std::filesystem::path program;
    probe_end end = probe_end::gave_up;
};

// Starts the server, then probes it; `answered` runs once the probe has ended. Throws
// fatal_error with "failed to get resource dir: ..." or "failed to start Python server: ...";
// a server that never answers is not an error.
void start_server(const server_launch& launch, server_process& slot, const supervisor_io& io,
                  std::function<void(const server_start&)> answered);

} // namespace quillora::shell
