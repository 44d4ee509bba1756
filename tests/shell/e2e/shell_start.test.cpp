// The real shell under Xvfb: it starts the data server in the page folder, shows the page the
// server serves, writes the three records, and falls back to an error page in the window.
#include "shell_process.hpp"
#include "x_window.hpp"

#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <sys/wait.h>

namespace quillora::shell::testing {
namespace {

namespace fs = std::filesystem;

// The log's lines from the shell itself, without those of the data server's output.
std::string shell_records(const std::string& log) {
    std::istringstream lines(log);
    std::string own;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("][server][") == std::string::npos) {
            own += line + '\n';
        }
    }
    return own;
}

std::string cmdline_of(pid_t pid) {
    std::string text = read_text("/proc/" + std::to_string(pid) + "/cmdline");
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}

TEST(ShellStart, ShowsThePageServedByTheServerItStarted) {
    const unsigned short port = free_port();
    const std::string marker = "reader-" + std::to_string(port);
    shell_run shell({.page_html = page_storing_user_name(marker)});
    shell.start({"--port", std::to_string(port)});
    ASSERT_TRUE(shell.wait_for_log("Server ready after")) << shell.log() << shell.errors();

    const auto server = shell.server_pid();
    ASSERT_TRUE(server);
    const fs::path program = shell.page_folder() / "quillora-server";
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(*server) + "/cwd"), shell.page_folder());
    EXPECT_EQ(cmdline_of(*server), program.string() + " --port " + std::to_string(port) + " ");

    const std::regex three_records(
        R"(\[\d{4}-\d\d-\d\d\]\[\d\d:\d\d:\d\d\]\[app_lib\]\[INFO\] Starting Python server from: ")" +
        program.string() +
        R"("\n\[\d{4}-\d\d-\d\d\]\[\d\d:\d\d:\d\d\]\[app_lib\]\[INFO\] Python server started with PID: )" +
        std::to_string(*server) +
        R"(\n\[\d{4}-\d\d-\d\d\]\[\d\d:\d\d:\d\d\]\[app_lib\]\[INFO\] Server ready after \d+00ms\n)");
    // The server's own lines may come between them.
    EXPECT_TRUE(std::regex_search(shell_records(shell.log()), three_records)) << shell.log();
    EXPECT_NE(shell.output().find("Python server started with PID: " + std::to_string(*server)),
              std::string::npos);

    // The page's own script reached the server: the window loaded and ran the served page.
    EXPECT_TRUE(wait_for_text(shell.data_dir() / ".env", "USER_NAME=" + marker, seconds(60)))
        << shell.log() << shell.errors();

    const auto window = window_of(shell.pid());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title, "Quillora");
    EXPECT_EQ(window->width, 1200);
    EXPECT_EQ(window->height, 800);
    EXPECT_EQ(window->minimum_width, 900);
    EXPECT_EQ(window->minimum_height, 600);
}

struct error_case {
    const char* name;
    resource_layout layout;
    const char* shown; // the record the shell writes once the error page is on screen
    int exit_status;
};

void PrintTo(const error_case& which, std::ostream* out) {
    *out << which.name;
}

class ShellErrorPage : public ::testing::TestWithParam<error_case> {};

TEST_P(ShellErrorPage, ShowsWhatFailedInTheWindowAndKeepsRunning) {
    const error_case& which = GetParam();
    const unsigned short port = free_port();
    shell_run shell(which.layout);
    shell.start({"--port", std::to_string(port)});
    ASSERT_TRUE(shell.wait_for_log(std::string("[INFO] Error page shown: ") + which.shown))
        << shell.log() << shell.errors();
    EXPECT_NE(shell.log().find(shell.page_folder() / "quillora-server"), std::string::npos);

    // Not ended, not hanging: the window is there and answers a close request.
    EXPECT_FALSE(shell.wait_for_exit(seconds(1)));
    ASSERT_TRUE(window_of(shell.pid()));
    ASSERT_TRUE(request_close(shell.pid()));
    const auto status = shell.wait_for_exit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == which.exit_status) << *status;
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ShellErrorPage,
    ::testing::Values(error_case{"ServerMissing",
                                 {.server = resource_layout::server::missing},
                                 "failed to start Python server: Failed to execute child process",
                                 1},
                      error_case{
                          "ServerNeverAnswers",
                          {.server = resource_layout::server::script, .server_script = "exit 1\n"},
                          "The data server ",
                          0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillora::shell::testing
