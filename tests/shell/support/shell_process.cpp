/*
 * Starts the real shell binary and its helpers as child processes inside a throwaway home, and
 * reads back what they write. The shell_run constructor builds the resource folder; start and
 * start_another fork the shell through start_in_home, whose environment comes from
 * shell_environment; and the log readers and waits poll files and waitpid every poll_interval. The
 * constructor makes the test process a child subreaper, so orphaned descendants become its
 * children and the destructor's wait_for_children can reap them. wait_for_exit caches the shell's
 * status, and the destructor and wait_for_log_count rely on that cache so they never wait on a pid
 * already reaped.
 */
#include "shell_process.hpp"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Declared here so shell_environment can walk this process's whole environment.
extern char** environ;

namespace quillora::shell::testing {

namespace fs = std::filesystem;

namespace {

// The one sleep between polls in every wait loop here, so a timeout is noticed at most about 50 ms
// late.
constexpr std::chrono::milliseconds poll_interval(50);

// Everything of this process's environment (DISPLAY and XAUTHORITY of the tests' display,
// PATH) with the test's own folders in place of the user's.
std::vector<std::string> shell_environment(const fs::path& home,
                                           const std::map<std::string, std::string>& overrides) {
    // A map, so the later assignments replace inherited values, and the child gets each name once,
    // in sorted order.
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::size_t equals = text.find('=');
        // An entry without '=' is kept under its whole text with an empty value.
        variables[text.substr(0, equals)] =
            equals == std::string::npos ? "" : text.substr(equals + 1);
    }
    variables["HOME"] = home.string();
    variables["XDG_STATE_HOME"] = (home / ".local" / "state").string();
    variables["XDG_CONFIG_HOME"] = (home / ".config").string();
    variables["XDG_DATA_HOME"] = (home / ".local" / "share").string();
    variables["XDG_CACHE_HOME"] = (home / ".cache").string();
    variables["XDG_RUNTIME_DIR"] = (home / "runtime").string();
    // No accessibility bus in the test session; GTK would wait for it.
    variables["NO_AT_BRIDGE"] = "1";
    // Removed so the shell cannot reach the user's own session bus; use_session_bus puts a private
    // one back through overrides, which are applied after this.
    variables.erase("DBUS_SESSION_BUS_ADDRESS");
    for (const auto& [name, value] : overrides) {
        variables[name] = value;
    }
    std::vector<std::string> environment;
    for (const auto& [name, value] : variables) {
        environment.push_back(name + "=" + value);
    }
    return environment;
}

void write_file(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    // Checked after writing, so a file that could not be opened or written throws instead of
    // leaving a run without its page or server.
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

} // namespace

fs::path build_folder() {
    // A nonempty QUILLORA_TEST_BUILD_FOLDER wins; an unset or empty one falls back to the folder
    // compiled in.
    if (const char* chosen = std::getenv("QUILLORA_TEST_BUILD_FOLDER");
        chosen != nullptr && *chosen) {
        return chosen;
    }
    return QUILLORA_BUILD_FOLDER;
}

// The page posts USER_NAME set to the marker as soon as it runs, so the marker appearing in the
// data folder's .env shows that the window loaded and ran the served page.
std::string page_storing_user_name(const std::string& marker) {
    return R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Test page</title></head>
<body><p>Test page</p>
<script>
fetch("/api/config", {method: "POST", headers: {"Content-Type": "application/json"},
                      body: JSON.stringify({USER_NAME: ")" +
           marker + R"("})});
</script></body></html>
)";
}

std::optional<int> wait_for_end_of(pid_t pid, seconds timeout) {
    const auto give_up = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        // WNOHANG makes this a poll; waitpid fails when pid is not this process's child, for
        // instance while it is still the shell's child.
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            return status;
        }
        if (ended < 0) {
            // Not (yet) handed to this process: still the shell's child, or reaped already.
            if (::kill(pid, 0) != 0) {
                return 0;
            }
        }
        if (std::chrono::steady_clock::now() > give_up) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(poll_interval);
    }
}

// Forks and execs `command` with HOME and the XDG folders under `home`, its working folder and its
// stdout and stderr files in `folder`; the caller must reap the returned pid.
pid_t start_in_home(const std::vector<std::string>& command, const fs::path& home,
                    const fs::path& folder, const std::map<std::string, std::string>& environment) {
    // The runtime folder must exist and be the user's alone, or GLib warns and falls back.
    fs::create_directories(home / "runtime");
    // owner_all is mode 0700, the only mode GLib accepts for a runtime folder.
    fs::permissions(home / "runtime", fs::perms::owner_all);
    const std::vector<std::string> variables = shell_environment(home, environment);
    // argv and envp point into `command` and `variables`, which stay alive in this frame through
    // the fork and exec.
    std::vector<char*> argv, envp;
    for (const std::string& part : command) {
        argv.push_back(const_cast<char*>(part.c_str()));
    }
    argv.push_back(nullptr);
    for (const std::string& variable : variables) {
        envp.push_back(const_cast<char*>(variable.c_str()));
    }
    envp.push_back(nullptr);
    // The file names are built before the fork, so the child does nothing but system calls before
    // exec.
    const std::string out = (folder / "stdout").string();
    const std::string err = (folder / "stderr").string();
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    // Each start truncates the stdout and stderr files, so they hold only the latest process's
    // output; execve takes argv[0] as a path with no PATH search, and a failed exec ends the child
    // with 127.
    if (pid == 0) {
        ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        ::chdir(folder.c_str());
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

void wait_for_children(seconds timeout) {
    const auto give_up = std::chrono::steady_clock::now() + timeout;
    // Reaps any ended child on each pass; waitpid returns -1 once no children are left, and 0
    // while some still run, so the loop ends on the first of no children or the deadline.
    while (::waitpid(-1, nullptr, WNOHANG) >= 0 && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(poll_interval);
    }
}

shell_run::shell_run(const resource_layout& layout)
    : home_(root_.path() / "home"), resources_(root_.path() / "app") {
    // Orphans of the shell (its data server, WebKit's processes) become children of the test,
    // which can then see how they ended.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    fs::create_directories(page_folder());
    fs::copy_file(build_folder() / "quillora", resources_ / "quillora");
    const fs::path server = page_folder() / "quillora-server";
    // The layout chooses the server: built copies the real one, script writes a shell script, and
    // any other value, such as missing, leaves no server file for the shell to run.
    if (layout.server == resource_layout::server::built) {
        fs::copy_file(build_folder() / "frontend" / "quillora-server", server);
    } else if (layout.server == resource_layout::server::script) {
        write_file(server, "#!/bin/sh\n" + layout.server_script);
        fs::permissions(server, fs::perms::owner_all);
    }
    if (layout.built_page) {
        for (const fs::directory_entry& entry :
             fs::directory_iterator(build_folder() / "frontend")) {
            // The built server is skipped so the choice made above stands.
            if (entry.path().filename() != "quillora-server") {
                fs::copy(entry.path(), page_folder() / entry.path().filename(),
                         fs::copy_options::recursive);
            }
        }
    } else {
        // Without the built page, a single index.html is served, listed in page-files.txt.
        write_file(page_folder() / "index.html", layout.page_html);
        write_file(page_folder() / "page-files.txt", "index.html\n");
    }
}

private_session_bus::private_session_bus() {
    int address_pipe[2];
    // O_CLOEXEC keeps the pipe out of exec'd programs; dup2 onto stdout in the child makes a
    // descriptor without that flag, so the daemon keeps it.
    if (::pipe2(address_pipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe for dbus-daemon's address");
    }
    // A failed fork runs no child; closing the write end below then makes the read see end of
    // file, and the empty address is reported below.
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(address_pipe[1], 1);
        ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address", nullptr);
        ::_exit(127);
    }
    ::close(address_pipe[1]);
    char buffer[512];
    ssize_t got = 0;
    // Reads only up to the first newline, since the daemon keeps running and the pipe would not
    // reach end of file: chunks without a newline are appended whole, and the chunk holding one up
    // to it, dropping anything after it.
    while ((got = ::read(address_pipe[0], buffer, sizeof buffer)) > 0 &&
           std::find(buffer, buffer + got, '\n') == buffer + got) {
        address_.append(buffer, static_cast<std::size_t>(got));
    }
    if (got > 0) {
        address_.append(buffer, std::find(buffer, buffer + got, '\n'));
    }
    ::close(address_pipe[0]);
    // An empty address also covers dbus-daemon not being found: the child's exit 127 closes the
    // pipe before anything is printed.
    if (pid_ < 0 || address_.empty()) {
        throw std::runtime_error("dbus-daemon --session did not start (is it installed?)");
    }
}

private_session_bus::~private_session_bus() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

shell_run::~shell_run() {
    // Processes from start_another are killed but not reaped here; as this process's children,
    // wait_for_children below reaps them.
    for (const pid_t pid : others_) {
        ::kill(pid, SIGKILL);
    }
    // Only a shell not yet reaped is killed; a cached status means its pid is gone and may have
    // been reused.
    if (pid_ > 0 && !exit_status_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    // The data server dies with the shell (it asks for SIGKILL when its parent ends). Reap whatever
    // the shell left behind, so nothing outlives the test.
    wait_for_children(seconds(5));
}

void shell_run::start(const std::vector<std::string>& arguments,
                      const std::optional<fs::path>& program) {
    // exit_status_ is reset so wait_for_exit waits on the new pid; the log file is not truncated,
    // so log counts keep adding up across starts.
    std::vector<std::string> command{program.value_or(resources_ / "quillora").string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    exit_status_.reset();
    pid_ = start_in_home(command, home_, root_.path(), environment_);
}

pid_t shell_run::start_another(const std::vector<std::string>& arguments) {
    // Each extra launch gets its own folder, another-0, another-1 and so on, so its output files
    // leave the first shell's untouched.
    const fs::path folder = root_.path() / ("another-" + std::to_string(others_.size()));
    fs::create_directories(folder);
    std::vector<std::string> command{(resources_ / "quillora").string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    others_.push_back(start_in_home(command, home_, folder, environment_));
    return others_.back();
}

// Takes effect only for processes started after this call, since environment_ is read when
// forking.
void shell_run::use_session_bus(const std::string& address) {
    environment_["DBUS_SESSION_BUS_ADDRESS"] = address;
}

// This and the paths below match the XDG folders shell_environment sets under home_.
fs::path shell_run::log_file() const {
    return home_ / ".local" / "state" / "com.quillora.mediajournal" / "Quillora.log";
}

fs::path shell_run::bootstrap_file() const {
    return home_ / ".config" / "com.quillora.mediajournal" / "config";
}

fs::path shell_run::window_state_file() const {
    return home_ / ".config" / "com.quillora.mediajournal" / "window-state.ini";
}

fs::path shell_run::shell_settings_file() const {
    return home_ / ".config" / "com.quillora.mediajournal" / "shell-settings.ini";
}

// Rereads the whole file on each call; nothing is cached.
std::string shell_run::log() const {
    return read_text(log_file());
}

std::string shell_run::output() const {
    return read_text(root_.path() / "stdout");
}

std::string shell_run::errors() const {
    return read_text(root_.path() / "stderr");
}

bool shell_run::wait_for_log(const std::string& text, seconds timeout) {
    return wait_for_log_count(text, 1, timeout);
}

// Counts non-overlapping occurrences in the whole log on each poll; "ab" twice in "abab" counts 2.
bool shell_run::wait_for_log_count(const std::string& text, std::size_t count, seconds timeout) {
    const auto give_up = std::chrono::steady_clock::now() + timeout;
    const auto occurrences = [&] {
        const std::string whole = log();
        std::size_t found = 0;
        for (std::size_t at = whole.find(text); at != std::string::npos;
             at = whole.find(text, at + text.size())) {
            ++found;
        }
        return found;
    };
    while (occurrences() < count) {
        // An exited shell writes no more lines, so waiting on stops early; the zero-timeout
        // wait_for_exit also reaps and caches its status.
        if (std::chrono::steady_clock::now() > give_up || wait_for_exit(seconds(0))) {
            return false;
        }
        std::this_thread::sleep_for(poll_interval);
    }
    return true;
}

std::optional<pid_t> shell_run::server_pid() const {
    const std::vector<pid_t> pids = server_pids();
    if (pids.empty()) {
        return std::nullopt;
    }
    // The first record in the log, that is, the first server started since the log file was made.
    return pids.front();
}

std::vector<pid_t> shell_run::server_pids() const {
    const std::string record = "Python server started with PID: ";
    const std::string text = log();
    std::vector<pid_t> pids;
    for (std::size_t at = text.find(record); at != std::string::npos;
         at = text.find(record, at + record.size())) {
        // One PID per start record, in log order and across all starts sharing the log; stoi reads
        // the leading digits and stops at the newline.
        pids.push_back(std::stoi(text.substr(at + record.size())));
    }
    return pids;
}

std::optional<int> shell_run::wait_for_exit(seconds timeout) {
    // A reaped pid cannot be waited for again, so later calls return the status cached on the
    // first success.
    if (exit_status_) {
        return exit_status_;
    }
    const auto give_up = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            exit_status_ = status;
            return status;
        }
        // With a zero timeout this checks once and returns.
        if (std::chrono::steady_clock::now() >= give_up) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(poll_interval);
    }
}

} // namespace quillora::shell::testing
