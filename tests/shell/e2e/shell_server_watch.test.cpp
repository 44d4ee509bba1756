// The data server's unexpected end under the open window: the shell logs it, starts the server
// again a bounded number of times, the page finds it back, and the window says when it can't.
#include "shell_process.hpp"
#include "x_window.hpp"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace quillora::shell::testing {
namespace {

namespace fs = std::filesystem;

// Posts "loaded" once its event stream is open, then "back-<n>" each time the stream is back
// after a loss, so the test sees through the data server what the page saw.
const char* const page_following_the_stream = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Test page</title></head>
<body><p>Test page</p>
<script>
const say = (name) => fetch("/api/config", {method: "POST",
    headers: {"Content-Type": "application/json"}, body: JSON.stringify({USER_NAME: name})});
const events = new EventSource("/api/events");
let opened = 0;
events.onopen = () => { say(opened === 0 ? "loaded" : "back-" + opened); opened++; };
</script></body></html>
)";

// Reloads are counted in the page's session storage, which a reload keeps.
const char* const page_counting_loads = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Test page</title></head>
<body><p>Test page</p>
<script>
const loads = Number(sessionStorage.getItem("loads") || 0) + 1;
sessionStorage.setItem("loads", loads);
fetch("/api/config", {method: "POST", headers: {"Content-Type": "application/json"},
                      body: JSON.stringify({USER_NAME: "load-" + loads})});
</script></body></html>
)";

TEST(ShellServerWatch, AKilledServerIsLoggedAndRestartedUntilItsBudgetIsSpent) {
    const unsigned short port = free_port();
    shell_run shell({.page_html = page_following_the_stream});
    shell.start({"--port", std::to_string(port)});
    ASSERT_TRUE(shell.wait_for_log("Server ready after")) << shell.log() << shell.errors();
    const fs::path settings = shell.data_dir() / ".env";
    ASSERT_TRUE(wait_for_text(settings, "USER_NAME=loaded", seconds(60))) << shell.log();

    const pid_t first = shell.server_pids().front();
    ASSERT_EQ(::kill(first, SIGKILL), 0);
    ASSERT_TRUE(shell.wait_for_log("Data server (PID " + std::to_string(first) +
                                   ") ended unexpectedly: killed by signal 9"))
        << shell.log();
    ASSERT_TRUE(shell.wait_for_log("Restarting the data server (1 of 3)")) << shell.log();
    ASSERT_TRUE(shell.wait_for_log_count("Server ready after", 2)) << shell.log();
    EXPECT_TRUE(wait_for_text(settings, "USER_NAME=back-1", seconds(60))) << shell.log();

    // Two more restarts are allowed; the fourth end leaves the window saying so.
    for (std::size_t ends = 2; ends <= 4; ++ends) {
        const std::vector<pid_t> servers = shell.server_pids();
        ASSERT_EQ(servers.size(), ends) << shell.log();
        ASSERT_EQ(::kill(servers.back(), SIGKILL), 0);
        ASSERT_TRUE(shell.wait_for_log_count("ended unexpectedly", ends)) << shell.log();
        if (ends < 4) {
            ASSERT_TRUE(shell.wait_for_log_count("Server ready after", ends + 1)) << shell.log();
        }
    }
    ASSERT_TRUE(shell.wait_for_log("[INFO] Error page shown: The data server ended 4 times"))
        << shell.log();
    EXPECT_EQ(shell.server_pids().size(), 4u);

    // Closing the window ends the application normally; the stop is no unexpected end.
    ASSERT_TRUE(request_close(shell.pid()));
    const auto status = shell.wait_for_exit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

TEST(ShellReload, F5AndControlRReloadThePage) {
    const unsigned short port = free_port();
    shell_run shell({.page_html = page_counting_loads});
    shell.start({"--port", std::to_string(port)});
    const fs::path settings = shell.data_dir() / ".env";
    ASSERT_TRUE(wait_for_text(settings, "USER_NAME=load-1", seconds(60))) << shell.log();
    ASSERT_TRUE(press_key(shell.pid(), "F5"));
    EXPECT_TRUE(wait_for_text(settings, "USER_NAME=load-2", seconds(30))) << shell.log();
    ASSERT_TRUE(press_control_key(shell.pid(), 'r'));
    EXPECT_TRUE(wait_for_text(settings, "USER_NAME=load-3", seconds(30))) << shell.log();

    // Closing the window stops the server: no unexpected end, no restart.
    ASSERT_TRUE(request_close(shell.pid()));
    ASSERT_TRUE(shell.wait_for_exit());
    EXPECT_EQ(shell.log().find("ended unexpectedly"), std::string::npos) << shell.log();
    EXPECT_EQ(shell.server_pids().size(), 1u);
}

} // namespace
} // namespace quillora::shell::testing
