// Every way the shell ends stops the data server it started.
#include "shell_process.hpp"
#include "x_window.hpp"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace quillora::shell::testing {
namespace {

// A named way to end the running shell: `end` acts on the shell's process id and returns whether
// the action could be delivered, and `name` becomes the test's name.
struct ending {
    const char* name;
    std::function<bool(pid_t shell)> end;
};

// GoogleTest calls this to print the parameter in messages, so a failing case shows its ending's
// name rather than the raw bytes of the struct and its std::function.
void PrintTo(const ending& which, std::ostream* out) {
    *out << which.name;
}

class ShellEnd : public ::testing::TestWithParam<ending> {};

// The order matters: the server must be ready, its process id known and the window shown before
// the ending is applied, so that endings that act on the window have one to act on. Every ending,
// even SIGTERM or a window close, must leave the server killed by SIGKILL.
TEST_P(ShellEnd, LeavesNoServerProcess) {
    const unsigned short port = free_port();
    shell_run shell({.page_html = "<p>journal</p>"});
    shell.start({"--port", std::to_string(port)});
    ASSERT_TRUE(shell.wait_for_log("Server ready after")) << shell.log() << shell.errors();
    const auto server = shell.server_pid();
    ASSERT_TRUE(server);
    ASSERT_TRUE(wait_for_window_of(shell.pid())) << "the window never appeared";

    // Only the shell is acted on; the server is never signalled by the test, so its end shows what
    // the shell did.
    ASSERT_TRUE(GetParam().end(shell.pid()));
    ASSERT_TRUE(shell.wait_for_exit()) << "the shell did not end";
    const auto status = wait_for_end_of(*server);
    ASSERT_TRUE(status) << "the data server still runs";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL) << *status;
}

// True when kill accepted the signal, which says nothing yet about whether the process has ended.
bool send_signal(pid_t pid, int signal) {
    return ::kill(pid, signal) == 0;
}

// The last argument names each instance after its ending, for example
// ShellEnd.LeavesNoServerProcess/Sigterm.
INSTANTIATE_TEST_SUITE_P(
    Endings, ShellEnd,
    ::testing::Values(ending{"WindowClosed", request_close},
                      ending{"QuitFromTheMenu",
                             [](pid_t pid) { return press_control_key(pid, 'q'); }},
                      ending{"Sigterm", [](pid_t pid) { return send_signal(pid, SIGTERM); }},
                      ending{"Sigint", [](pid_t pid) { return send_signal(pid, SIGINT); }},
                      ending{"Sighup", [](pid_t pid) { return send_signal(pid, SIGHUP); }},
                      // No handler runs: the server goes because it asked to die with its parent.
                      ending{"Sigkill", [](pid_t pid) { return send_signal(pid, SIGKILL); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillora::shell::testing

namespace quillora::shell::testing {
namespace {

// The probe waits on the event loop, so the window closes at once while the server is still
// starting, and the server goes with it.
TEST(ShellEndWhileProbing, ClosingTheWindowEndsTheShellAtOnce) {
    // With exec, the logged server process is the sleep itself, which never answers, so the shell
    // stays in its readiness probe for the whole test.
    shell_run shell(
        {.server = resource_layout::server::script, .server_script = "exec sleep 30\n"});
    shell.start({"--port", std::to_string(free_port())});
    // Waits only for the start message, not for readiness, which never comes.
    ASSERT_TRUE(shell.wait_for_log("Python server started with PID: ")) << shell.errors();
    const auto server = shell.server_pid();
    ASSERT_TRUE(server);
    ASSERT_TRUE(wait_for_window_of(shell.pid())) << "the window never appeared";

    ASSERT_TRUE(request_close(shell.pid()));
    // The two-second bound checks that the close is not held back until the probe ends.
    const auto status = shell.wait_for_exit(seconds(2));
    ASSERT_TRUE(status) << "the shell still runs 2 s after the close request";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    // Neither a ready server nor an error page may appear, which shows the close came while the
    // probe was still waiting.
    EXPECT_EQ(shell.log().find("Server ready after"), std::string::npos) << shell.log();
    EXPECT_EQ(shell.log().find("Error page shown"), std::string::npos)
        << "the probe had given up before the close: " << shell.log();
    const auto server_status = wait_for_end_of(*server);
    ASSERT_TRUE(server_status) << "the data server still runs";
    EXPECT_TRUE(WIFSIGNALED(*server_status) && WTERMSIG(*server_status) == SIGKILL);
}

} // namespace
} // namespace quillora::shell::testing
