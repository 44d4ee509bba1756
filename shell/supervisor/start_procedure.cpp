/*
 * Builds the real I/O for a start, and runs one start. It finds the resource folder, derives the
 * page folder and server program from it, and starts the child with the launch's arguments,
 * environment and output sink. It hands the child's handle to the slot, then probes readiness
 * through the io callbacks. Finally it reports the program together with how the probe ended.
 */
#include "supervisor/start_procedure.hpp"

#include "paths/platform_paths.hpp"
#include "supervisor/quoted_path.hpp"

namespace quillora::shell {

namespace fs = std::filesystem;

supervisor_io system_io(unsigned short port, const std::string& secret, log_sink log,
                        main_loop_timer& timer, ready_request& request) {
    // `timer` and `request` are captured by reference, so both must outlive the returned io and
    // every probe it drives; `port` and `secret` are captured by copy.
    return {
        [] { return resource_folder(); },
        std::move(log),
        [port, secret, &request](std::function<void(probe_answer)> answered) {
            request.ask(port, secret, std::move(answered));
        },
        [&timer](std::chrono::milliseconds pause, std::function<void()> next) {
            timer.after(pause, std::move(next));
        },
    };
}

void start_server(const server_launch& launch, server_process& slot, const supervisor_io& io,
                  std::function<void(const server_start&)> answered) {
    fs::path resources;
    try {
        resources = io.resolve_resource_folder();
    } catch (const std::exception& error) {
        // Any std::exception from the lookup becomes a fatal_error, so the caller catches one
        // type.
        throw fatal_error(std::string("failed to get resource dir: ") + error.what());
    }
    const fs::path page_folder = page_folder_in(resources);
    const fs::path program = server_program_in(page_folder);

    // "Python server" names the native data server on purpose: these texts are what readers of
    // existing log files (and people searching them) already know. Keep them as they are.
    io.log("Starting Python server from: " + quoted_path(program.string()));
    try {
        child_process child = child_process::start(program, launch.arguments, page_folder,
                                                   launch.environment, launch.output);
        io.log("Python server started with PID: " + std::to_string(child.pid()));
        // The pid and the ended callback are copied into the handler, so it needs neither the
        // child, which is moved next, nor `launch` after this call returns.
        child.on_end([pid = child.pid(), ended = launch.ended](int wait_status) {
            // A launch without an ended callback simply ignores the end.
            if (ended) {
                ended(pid, wait_status);
            }
        });
        // The handle is stored only after its end handler is set; if anything above throws, the
        // slot keeps what it held.
        slot.store(std::move(child));
    } catch (const std::exception& error) {
        throw fatal_error(std::string("failed to start Python server: ") + error.what());
    }
    // Reached only once the child has started; `answered` gets the program and the probe's end, so
    // a message can name the program.
    probe_readiness(io.try_once, io.schedule, io.log,
                    [program, answered = std::move(answered)](probe_result result) {
                        answered({program, result.end});
                    });
}

} // namespace quillora::shell
