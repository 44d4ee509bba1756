// The data server's process handle: started with its input inherited and its output and
// error discarded; never waited for, so its process id can't be reused while the handle lives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quillora::shell {

class child_process {
public:
    // Starts `program` with `arguments` in `working_folder`, environment inherited unchanged.
    // The child is killed when the shell ends without stopping it (a crash, SIGKILL). Throws
    // std::runtime_error with the system's reason when the child can't be started.
    static child_process start(const std::filesystem::path& program,
                               const std::vector<std::string>& arguments,
                               const std::filesystem::path& working_folder);

    child_process(child_process&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }
    child_process& operator=(child_process&&) = delete;
    child_process(const child_process&) = delete;
    child_process& operator=(const child_process&) = delete;
    // Releasing the handle leaves the process itself alone.
    ~child_process() = default;

    std::uint32_t pid() const { return static_cast<std::uint32_t>(pid_); }

    // Sends SIGKILL; false when the signal could not be sent.
    bool kill() const;

private:
    explicit child_process(pid_t pid) : pid_(pid) {}

    pid_t pid_;
};

} // namespace quillora::shell
