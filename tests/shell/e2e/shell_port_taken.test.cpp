// Another program on the data server's port: the window never shows that program's page, says
// which port is taken, and on request starts the data server on a free port it remembers.
#include "shell_process.hpp"
#include "x_window.hpp"

#include <gtest/gtest.h>
#include <regex>
#include <sys/wait.h>

namespace quillora::shell::testing {
namespace {

std::optional<unsigned short> remembered_port(const shell_run& shell) {
    std::smatch found;
    const std::string settings = read_text(shell.shell_settings_file());
    if (!std::regex_search(settings, found, std::regex(R"(\[server\]\nport=(\d+)\n)"))) {
        return std::nullopt;
    }
    return static_cast<unsigned short>(std::stoi(found[1]));
}

TEST(ShellPortTaken, ShowsTheTakenPortAndStartsOnAFreeOneItRemembers) {
    const unsigned short taken = free_port();
    const foreign_web_server other_program(taken);
    shell_run shell({.page_html = page_storing_user_name("own-server")});
    shell.start({"--port", std::to_string(taken)});

    const std::string port_name = "Port " + std::to_string(taken) + " on 127.0.0.1";
    ASSERT_TRUE(shell.wait_for_log("[INFO] Error page shown: Another program is using port " +
                                   std::to_string(taken)))
        << shell.log();
    EXPECT_NE(shell.log().find(port_name + " answered, but not as the data server started"),
              std::string::npos)
        << shell.log();
    EXPECT_NE(shell.log().find("Port " + std::to_string(taken) + " is taken by another program"),
              std::string::npos)
        << shell.log();
    EXPECT_EQ(shell.log().find("Server ready after"), std::string::npos) << shell.log();
    // Only the probe asked; the window never loaded the other program's page.
    for (const std::string& line : other_program.request_lines()) {
        EXPECT_EQ(line, "GET /api/ready HTTP/1.1");
    }

    // The offer's button has the focus: Return chooses it. On a busy machine the key may come
    // before the web view has the focus; the offer acts once, so pressing again is harmless.
    bool chosen_port_ready = false;
    for (int press = 0; press < 10 && !chosen_port_ready; ++press) {
        ASSERT_TRUE(press_key(shell.pid(), "Return"));
        chosen_port_ready = shell.wait_for_log("Server ready after", seconds(3));
    }
    ASSERT_TRUE(chosen_port_ready) << shell.log();
    const std::optional<unsigned short> chosen = remembered_port(shell);
    ASSERT_TRUE(chosen) << read_text(shell.shell_settings_file());
    EXPECT_NE(*chosen, taken);
    EXPECT_TRUE(wait_for_text(shell.data_dir() / ".env", "USER_NAME=own-server", seconds(60)))
        << shell.log();

    ASSERT_TRUE(request_close(shell.pid()));
    ASSERT_TRUE(shell.wait_for_exit());

    // A launch without --port takes the remembered one.
    shell.start({});
    ASSERT_TRUE(shell.wait_for_log_count("Server ready after", 2)) << shell.log();
    const std::vector<pid_t> servers = shell.server_pids();
    ASSERT_EQ(servers.size(), 3u) << shell.log();
    const std::string command_line =
        read_text("/proc/" + std::to_string(servers.back()) + "/cmdline");
    EXPECT_NE(command_line.find(std::string("--port\0", 7) + std::to_string(*chosen)),
              std::string::npos);
    EXPECT_EQ(shell.log().find("is taken by another program", shell.log().rfind("Starting Python")),
              std::string::npos);
}

// The window asks for localhost, which WebKit tries on ::1 first: a program that holds the port
// there alone would be shown although Quillora's own server answers on 127.0.0.1. The server
// takes the port on both, so it finds that program and says so.
TEST(ShellPortTaken, AProgramOnTheIpv6LoopbackAloneIsFoundToo) {
    const unsigned short taken = free_port();
    const foreign_web_server other_program(taken, loopback::v6);
    shell_run shell({.page_html = page_storing_user_name("own-server")});
    shell.start({"--port", std::to_string(taken)});

    ASSERT_TRUE(shell.wait_for_log("[INFO] Error page shown: Another program is using port " +
                                   std::to_string(taken)))
        << shell.log();
    EXPECT_EQ(shell.log().find("Server ready after"), std::string::npos) << shell.log();
    EXPECT_EQ(other_program.request_lines(), std::vector<std::string>{})
        << "the window asked the other program for its page";
    // The server's own reason, read from its standard error beside its exit status.
    EXPECT_TRUE(shell.wait_for_log("[server][INFO] quillora-server: ")) << shell.log();
    EXPECT_NE(shell.log().find("is already in use by another program"), std::string::npos)
        << shell.log();
    ASSERT_TRUE(request_close(shell.pid()));
    ASSERT_TRUE(shell.wait_for_exit());
}

} // namespace
} // namespace quillora::shell::testing
