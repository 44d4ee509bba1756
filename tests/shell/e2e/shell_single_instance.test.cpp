// One Quillora per session: on a session bus of the test's own, launching the shell while it
// runs brings the running window to the front and ends at once, starting no second server.
#include "shell_process.hpp"
#include "x_window.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>

namespace quillora::shell::testing {
namespace {

namespace fs = std::filesystem;

// How many processes run `program`.
int processes_running(const fs::path& program) {
    // Counts /proc entries whose exe link resolves to exactly `program`; entries that are not
    // processes or cannot be read give an error and an empty path, which never matches.
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::error_code ec;
        if (fs::read_symlink(entry.path() / "exe", ec) == program) {
            ++count;
        }
    }
    return count;
}

int count_of(const std::string& text, const std::string& part) {
    int count = 0;
    // Non-overlapping: after each hit the search resumes past the whole part, so "aa" is found
    // once in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

bool comes_to_top(pid_t pid) {
    // Polls 100 times at 50 ms, about five seconds, as the raise can land after the second launch
    // has already ended.
    for (int tries = 0; tries < 100; ++tries) {
        if (is_on_top(pid)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(ShellSingleInstance, ASecondLaunchRaisesTheRunningWindowAndEnds) {
    const private_session_bus bus;
    shell_run shell({.page_html = "<p>journal</p>"});
    shell.use_session_bus(bus.address());
    shell.start({"--port", std::to_string(free_port())});
    ASSERT_TRUE(shell.wait_for_log("Server ready after")) << shell.log() << shell.errors();
    ASSERT_TRUE(wait_for_window_of(shell.pid())) << "the window never appeared";
    // The covering window lies above the shell's, so a later raise can be seen; the check below
    // proves the starting state.
    const covering_window cover;
    ASSERT_FALSE(is_on_top(shell.pid()));

    // Given a port of its own, a second launch that did not hand over would start a server of its
    // own rather than fail on the first one's port.
    const pid_t second = shell.start_another({"--port", std::to_string(free_port())});
    const auto status = wait_for_end_of(second);
    ASSERT_TRUE(status) << "the second launch still runs";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;

    EXPECT_TRUE(comes_to_top(shell.pid())) << "the running window was not raised";
    EXPECT_EQ(windows_titled("Quillora"), 1);
    EXPECT_EQ(count_of(shell.log(), "Starting Python server from: "), 1) << shell.log();
    // Exactly one data server process shows the second launch started none.
    EXPECT_EQ(processes_running(shell.page_folder() / "quillora-server"), 1);
    EXPECT_FALSE(shell.wait_for_exit(seconds(0))) << "the first shell ended";
}

} // namespace
} // namespace quillora::shell::testing
