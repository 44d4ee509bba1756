// The data server's process handle: started with its input inherited and its output and error
// read line by line on the main loop. GLib reaps the process when it ends and tells the handle,
// which from then on sends no signal, so a process id reused by another program is never hit.
#pragma once

#include "supervisor/pipe_lines.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quillora::shell {

class child_process {
public:
    // Starts `program` with `arguments` in `working_folder`, with the shell's environment plus
    // `added_environment` (kept off the command line, which every user can read). Each line
    // the child writes to its standard output or error goes to `output`, on the main loop. The
    // child is killed when the shell ends without stopping it (a crash, SIGKILL). Throws
    // std::runtime_error with the system's reason when the child can't be started.
    static child_process start(const std::filesystem::path& program,
                               const std::vector<std::string>& arguments,
                               const std::filesystem::path& working_folder,
                               const std::map<std::string, std::string>& added_environment,
                               const line_sink& output);

    child_process(child_process&& other) noexcept = default;
    child_process& operator=(child_process&&) = delete;
    child_process(const child_process&) = delete;
    child_process& operator=(const child_process&) = delete;
    // Releasing the handle leaves the process itself alone, and its end unreported.
    ~child_process();

    std::uint32_t pid() const { return static_cast<std::uint32_t>(pid_); }

    // `ended` runs on the main loop with the wait status once the process has ended, unless the
    // handle was released before.
    void on_end(std::function<void(int wait_status)> ended);

    // Sends SIGKILL; false when the signal could not be sent or the process has ended already.
    bool kill() const;

private:
    struct end_watch;
    child_process(pid_t pid, std::shared_ptr<end_watch> watch) : pid_(pid), watch_(watch) {}

    pid_t pid_;
    std::shared_ptr<end_watch> watch_;
};

// How a process ended, for the log: "exit status 1", "killed by signal 9 (Killed)".
std::string describe_end(int wait_status);

} // namespace quillora::shell
