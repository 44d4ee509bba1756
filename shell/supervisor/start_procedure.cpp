#include "supervisor/start_procedure.hpp"

#include "paths/platform_paths.hpp"
#include "supervisor/quoted_path.hpp"

#include <thread>

namespace quillora::shell {

namespace fs = std::filesystem;

supervisor_io system_io(unsigned short port, log_sink log) {
    return {
        [] { return resource_folder(); },
        std::move(log),
        [port] { return connects_to_loopback(port); },
        [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); },
    };
}

server_start start_server(const std::vector<std::string>& server_arguments, server_process& slot,
                          const supervisor_io& io) {
    fs::path resources;
    try {
        resources = io.resolve_resource_folder();
    } catch (const std::exception& error) {
        throw fatal_error(std::string("failed to get resource dir: ") + error.what());
    }
    const fs::path page_folder = page_folder_in(resources);
    server_start start{server_program_in(page_folder)};

    // "Python server" names the native data server on purpose: these texts are what readers of
    // existing log files (and people searching them) already know. Keep them as they are.
    io.log("Starting Python server from: " + quoted_path(start.program.string()));
    try {
        child_process child = child_process::start(start.program, server_arguments, page_folder);
        io.log("Python server started with PID: " + std::to_string(child.pid()));
        slot.store(std::move(child));
    } catch (const std::exception& error) {
        throw fatal_error(std::string("failed to start Python server: ") + error.what());
    }
    start.ready = probe_readiness(io.connect, io.sleep, io.log).has_value();
    return start;
}

} // namespace quillora::shell
