#include "supervisor/start_procedure.hpp"

#include "paths/platform_paths.hpp"
#include "supervisor/quoted_path.hpp"

namespace quillora::shell {

namespace fs = std::filesystem;

supervisor_io system_io(unsigned short port, log_sink log, main_loop_timer& timer) {
    return {
        [] { return resource_folder(); },
        std::move(log),
        [port] { return connects_to_loopback(port); },
        [&timer](std::chrono::milliseconds pause, std::function<void()> next) {
            timer.after(pause, std::move(next));
        },
    };
}

void start_server(const std::vector<std::string>& server_arguments, server_process& slot,
                  const supervisor_io& io, std::function<void(const server_start&)> answered) {
    fs::path resources;
    try {
        resources = io.resolve_resource_folder();
    } catch (const std::exception& error) {
        throw fatal_error(std::string("failed to get resource dir: ") + error.what());
    }
    const fs::path page_folder = page_folder_in(resources);
    const fs::path program = server_program_in(page_folder);

    // "Python server" names the native data server on purpose: these texts are what readers of
    // existing log files (and people searching them) already know. Keep them as they are.
    io.log("Starting Python server from: " + quoted_path(program.string()));
    try {
        child_process child = child_process::start(program, server_arguments, page_folder);
        io.log("Python server started with PID: " + std::to_string(child.pid()));
        slot.store(std::move(child));
    } catch (const std::exception& error) {
        throw fatal_error(std::string("failed to start Python server: ") + error.what());
    }
    probe_readiness(io.connect, io.schedule, io.log,
                    [program, answered = std::move(answered)](std::optional<std::int32_t> elapsed) {
                        answered({program, elapsed.has_value()});
                    });
}

} // namespace quillora::shell
