// Runs the real shell for an end-to-end test: a resource folder of the test's own (a copy of
// the shell beside a page folder with the data server and a test page), a temporary HOME and
// XDG folders, and the display the test runs under.
#pragma once

#include "test_files.hpp"

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quillora::shell::testing {

using std::chrono::seconds;

struct resource_layout {
    // The page folder's data server: the built one, or a shell script standing in for it, or
    // none at all.
    enum class server { built, script, missing } server = server::built;
    std::string server_script{};
    // index.html of the page folder.
    std::string page_html{};
    // The built page in the page folder instead of `page_html`.
    bool built_page = false;
};

// A page whose script stores `marker` as the user name through the data server, so a test can
// see in the data directory's .env that the window loaded and ran the served page.
std::string page_storing_user_name(const std::string& marker);

class shell_run {
public:
    explicit shell_run(const resource_layout& layout);
    shell_run(const shell_run&) = delete;
    shell_run& operator=(const shell_run&) = delete;
    // Kills whatever of the run is left: the shell, its data server, WebKit's processes.
    ~shell_run();

    // Starts `program` (default: the shell of the resource folder) with `arguments`; again
    // once the shell has ended, as a relaunch in the same HOME.
    void start(const std::vector<std::string>& arguments,
               const std::optional<std::filesystem::path>& program = std::nullopt);
    // Starts the resource folder's shell once more beside the running one, in the same HOME,
    // its output in files of its own; the caller waits for it (wait_for_end_of).
    pid_t start_another(const std::vector<std::string>& arguments);
    // Shells started from now on reach the session bus at `address` (none by default).
    void use_session_bus(const std::string& address);

    pid_t pid() const { return pid_; }
    // The temporary HOME; the XDG folders lie under it.
    const std::filesystem::path& home() const { return home_; }
    const std::filesystem::path& resources() const { return resources_; }
    std::filesystem::path page_folder() const { return resources_ / "frontend"; }
    std::filesystem::path data_dir() const { return resources_ / "quillora_data"; }
    std::filesystem::path log_file() const;
    std::filesystem::path window_state_file() const;
    // The data server's bootstrap file, which names the data directory chosen in setup.
    std::filesystem::path bootstrap_file() const;
    std::string log() const;
    std::string output() const;
    std::string errors() const;

    // True once the log holds `text`; false after `timeout` or when the shell has ended.
    bool wait_for_log(const std::string& text, seconds timeout = seconds(30));
    // True once the log holds `text` at least `count` times; as wait_for_log otherwise.
    bool wait_for_log_count(const std::string& text, std::size_t count,
                            seconds timeout = seconds(30));
    // The data server's process id from the "Python server started with PID: " record.
    std::optional<pid_t> server_pid() const;
    // Every data server's process id, in the order the shell started them.
    std::vector<pid_t> server_pids() const;
    // The shell's own settings file (the remembered port) in the support folder.
    std::filesystem::path shell_settings_file() const;
    // The shell's wait status once it has ended, or nullopt when it still runs after `timeout`.
    std::optional<int> wait_for_exit(seconds timeout = seconds(15));

private:
    temporary_folder root_;
    std::filesystem::path home_, resources_;
    pid_t pid_ = -1;
    std::optional<int> exit_status_;
    std::map<std::string, std::string> environment_;
    std::vector<pid_t> others_;
};

// Starts `command` the way a test starts the shell: HOME is `home`, the XDG folders lie
// under it, no session bus unless `environment` names one, and standard output and error go to
// the files `stdout` and `stderr` of `folder`, its working folder. `environment` is set last.
pid_t start_in_home(const std::vector<std::string>& command, const std::filesystem::path& home,
                    const std::filesystem::path& folder,
                    const std::map<std::string, std::string>& environment = {});

// A D-Bus session bus of the test's own (dbus-daemon), ended when it goes away.
class private_session_bus {
public:
    // Throws std::runtime_error when dbus-daemon can't be started.
    private_session_bus();
    private_session_bus(const private_session_bus&) = delete;
    private_session_bus& operator=(const private_session_bus&) = delete;
    ~private_session_bus();

    const std::string& address() const { return address_; }

private:
    pid_t pid_ = -1;
    std::string address_;
};

// Waits until every child of this process has ended, the orphans handed to it as a child
// subreaper included; gives up after `timeout`.
void wait_for_children(seconds timeout);

// Waits for the end of `pid`, a process orphaned by the shell and so handed to this test
// process (a child subreaper); its wait status (0 when it was gone before it was handed
// over), or nullopt while it still runs.
std::optional<int> wait_for_end_of(pid_t pid, seconds timeout = seconds(10));

// The folder holding the built shell and page folder: QUILLORA_TEST_BUILD_FOLDER when it is set
// (another build's, say), else this build's.
std::filesystem::path build_folder();

} // namespace quillora::shell::testing
