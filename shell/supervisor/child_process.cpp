/*
 * Spawns the server with GLib, hands its output and error pipes to read_lines, and adds a child
 * watch that reaps it and reports its wait status. The handle and the watch callback share one
 * end_watch: the callback sets over and calls ended, the destructor clears ended so a released
 * handle's end goes unreported, and kill checks over so no signal is sent after the process was
 * reaped. describe_end turns a wait status into log text.
 */
#include "supervisor/child_process.hpp"

#include <csignal>
#include <cstring>
#include <glib.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace quillora::shell {

struct child_process::end_watch {
    // Cleared once it has run or when the handle is destroyed; over turns true when GLib reports
    // the end, after reaping.
    std::function<void(int)> ended;
    bool over = false;
};

namespace {

// Runs in the child between fork and exec, so only async-signal-safe calls are allowed.
void die_with_parent(gpointer parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have ended before the request took effect.
    if (::getppid() != *static_cast<const pid_t*>(parent)) {
        ::_exit(1);
    }
}

using environment_handle = std::unique_ptr<gchar*, decltype(&g_strfreev)>;

// Starts from a copy of the shell's environment and overwrites or adds each given pair; the result
// is freed with g_strfreev.
environment_handle environment_with(const std::map<std::string, std::string>& added) {
    gchar** environment = g_get_environ();
    for (const auto& [name, value] : added) {
        environment = g_environ_setenv(environment, name.c_str(), value.c_str(), TRUE);
    }
    return {environment, g_strfreev};
}

} // namespace

child_process child_process::start(const std::filesystem::path& program,
                                   const std::vector<std::string>& arguments,
                                   const std::filesystem::path& working_folder,
                                   const std::map<std::string, std::string>& added_environment,
                                   const line_sink& output) {
    // argv[0] is the program's path, and the list ends with a null pointer as exec expects.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    const environment_handle environment = environment_with(added_environment);
    const auto flags =
        static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_CHILD_INHERITS_STDIN);
    // Taken before the fork so the child can compare it with getppid after asking for SIGKILL on
    // the parent's death.
    pid_t parent = ::getpid();
    GPid pid = 0;
    int output_fd = -1;
    int error_fd = -1;
    GError* raw_error = nullptr;
    // GLib opens the pipes close-on-exec on this side: no other child of the shell (WebKit's
    // processes) holds them open past the server's end.
    if (!g_spawn_async_with_pipes(working_folder.c_str(), argv.data(), environment.get(), flags,
                                  die_with_parent, &parent, &pid, nullptr, &output_fd, &error_fd,
                                  &raw_error)) {
        const std::unique_ptr<GError, decltype(&g_error_free)> error(raw_error, g_error_free);
        throw std::runtime_error(error->message);
    }
    read_lines(output_fd, output);
    read_lines(error_fd, output);
    // The watch holds its own reference: it outlives a released handle, to reap the process.
    auto watch = std::make_shared<end_watch>();
    g_child_watch_add_full(
        G_PRIORITY_DEFAULT, pid,
        [](GPid, gint status, gpointer data) {
            end_watch& seen = **static_cast<std::shared_ptr<end_watch>*>(data);
            seen.over = true;
            if (seen.ended) {
                // The callback is taken out before it runs, so it is called at most once.
                std::exchange(seen.ended, nullptr)(status);
            }
        },
        new std::shared_ptr<end_watch>(watch),
        [](gpointer data) { delete static_cast<std::shared_ptr<end_watch>*>(data); });
    return child_process(pid, std::move(watch));
}

child_process::~child_process() {
    if (watch_) {
        watch_->ended = nullptr;
    }
}

void child_process::on_end(std::function<void(int)> ended) {
    watch_->ended = std::move(ended);
}

bool child_process::kill() const {
    // Once over is set the pid may belong to another process, so no signal is sent.
    return !watch_->over && ::kill(pid_, SIGKILL) == 0;
}

std::string describe_end(int wait_status) {
    if (WIFSIGNALED(wait_status)) {
        const int signal = WTERMSIG(wait_status);
        return "killed by signal " + std::to_string(signal) + " (" + ::strsignal(signal) + ")";
    }
    if (WIFEXITED(wait_status)) {
        return "exit status " + std::to_string(WEXITSTATUS(wait_status));
    }
    // Any other status is logged as its raw number.
    return "wait status " + std::to_string(wait_status);
}

} // namespace quillora::shell
