// The window comes back in the size, place and maximised state it was closed in, fitted to the
// screen (1600 x 1000 under the tests' Xvfb), and a broken state file is passed over.
#include "shell_process.hpp"
#include "x_window.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <vector>

namespace quillora::shell::testing {
namespace {

namespace fs = std::filesystem;

// Runs the shell until its window is up, gives it to `act`, closes it and waits for the end.
void run_until_closed(shell_run& shell, const std::function<void(const window_facts&)>& act) {
    // The window is looked for once this run has started the server, as in the other tests.
    fs::remove(shell.log_file());
    shell.start({"--port", std::to_string(free_port())});
    ASSERT_TRUE(shell.wait_for_log("Python server started with PID: ")) << shell.errors();
    const auto window = wait_for_window_of(shell.pid());
    ASSERT_TRUE(window) << "the window never appeared" << shell.errors();
    act(*window);
    ASSERT_TRUE(request_close(shell.pid()));
    const auto status = shell.wait_for_exit();
    ASSERT_TRUE(status) << "the shell did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

void write_state(const shell_run& shell, const std::string& text) {
    fs::create_directories(shell.window_state_file().parent_path());
    std::ofstream(shell.window_state_file()) << text;
}

TEST(ShellWindowState, AMovedAndResizedWindowComesBackSoAfterARelaunch) {
    shell_run shell({.page_html = "<p>journal</p>"});
    run_until_closed(shell, [&](const window_facts& window) {
        EXPECT_EQ(window.width, 1200);
        EXPECT_EQ(window.height, 800);
        // Moved once the start has settled, as a user would.
        ASSERT_TRUE(shell.wait_for_log("Server ready after")) << shell.log();
        ASSERT_TRUE(place_window(shell.pid(), 120, 90, 1000, 700));
        ASSERT_TRUE(wait_for_text(shell.window_state_file(), "width=1000", seconds(10)))
            << read_text(shell.window_state_file());
    });
    run_until_closed(shell, [](const window_facts& window) {
        EXPECT_EQ(window.width, 1000);
        EXPECT_EQ(window.height, 700);
        EXPECT_EQ(window.x, 120);
        EXPECT_EQ(window.y, 90);
        EXPECT_FALSE(window.maximized);
    });
}

struct placed_window {
    int width = 0, height = 0, x = 0, y = 0;
    bool maximized = false;
};

struct stored_case {
    const char* name;
    std::string stored;
    placed_window shown;
    std::vector<std::string> saved; // lines of the file after the window closed
};

void PrintTo(const stored_case& which, std::ostream* out) {
    *out << which.name;
}

class ShellStoredWindowState : public ::testing::TestWithParam<stored_case> {};

TEST_P(ShellStoredWindowState, IsFittedToTheScreenAndSavedOnClose) {
    const stored_case& which = GetParam();
    shell_run shell({.page_html = "<p>journal</p>"});
    write_state(shell, which.stored);
    run_until_closed(shell, [&](const window_facts& window) {
        EXPECT_EQ(window.width, which.shown.width);
        EXPECT_EQ(window.height, which.shown.height);
        EXPECT_EQ(window.x, which.shown.x);
        EXPECT_EQ(window.y, which.shown.y);
        EXPECT_EQ(window.maximized, which.shown.maximized);
    });
    const std::string saved = read_text(shell.window_state_file());
    for (const std::string& line : which.saved) {
        EXPECT_NE(saved.find(line + "\n"), std::string::npos) << line << " is not in\n" << saved;
    }
    if (which.name == std::string("Broken")) {
        EXPECT_NE(shell.log().find("[INFO] Window state ignored: cannot read the window state " +
                                   shell.window_state_file().string()),
                  std::string::npos)
            << shell.log();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stored, ShellStoredWindowState,
    ::testing::Values(stored_case{"SmallAndOffScreen",
                                  "[window]\nwidth=500\nheight=400\nx=5000\ny=-300\n",
                                  {.width = 900, .height = 600, .x = 700, .y = 0},
                                  {"width=900", "height=600", "x=700", "y=0", "maximized=false"}},
                      stored_case{
                          "Maximized",
                          "[window]\nwidth=1000\nheight=700\nx=30\ny=40\nmaximized=true\n",
                          {.width = 1000, .height = 700, .x = 30, .y = 40, .maximized = true},
                          {"width=1000", "height=700", "x=30", "y=40", "maximized=true"}},
                      stored_case{"Broken",
                                  "[window]\nwidth=very wide\n",
                                  {.width = 1200, .height = 800},
                                  {"width=1200", "height=800", "maximized=false"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillora::shell::testing
