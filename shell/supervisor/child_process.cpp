#include "supervisor/child_process.hpp"

#include <csignal>
#include <glib.h>
#include <memory>
#include <stdexcept>
#include <sys/prctl.h>
#include <unistd.h>

namespace quillora::shell {

namespace {

// Runs in the child between fork and exec, so only async-signal-safe calls are allowed.
void die_with_parent(gpointer parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have ended before the request took effect.
    if (::getppid() != *static_cast<const pid_t*>(parent)) {
        ::_exit(1);
    }
}

} // namespace

child_process child_process::start(const std::filesystem::path& program,
                                   const std::vector<std::string>& arguments,
                                   const std::filesystem::path& working_folder) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    const auto flags =
        static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_CHILD_INHERITS_STDIN |
                                 G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
    pid_t parent = ::getpid();
    GPid pid = 0;
    GError* raw_error = nullptr;
    if (!g_spawn_async(working_folder.c_str(), argv.data(), nullptr, flags, die_with_parent,
                       &parent, &pid, &raw_error)) {
        const std::unique_ptr<GError, decltype(&g_error_free)> error(raw_error, g_error_free);
        throw std::runtime_error(error->message);
    }
    return child_process(pid);
}

bool child_process::kill() const {
    return ::kill(pid_, SIGKILL) == 0;
}

} // namespace quillora::shell
