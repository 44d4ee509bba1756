// The data server's own output in the shell's log, marked as the server's and never holding a
// key, and the Help menu's way to the log's folder.
#include "shell_process.hpp"
#include "x_window.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace quillora::shell::testing {
namespace {

namespace fs = std::filesystem;

const std::string secret_key = "key-that-stays-out-of-the-log";

// Stores a user name and an AI key through the data server, as Settings does.
std::string page_storing_a_key() {
    return R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Test page</title></head>
<body><p>Test page</p>
<script>
fetch("/api/config", {method: "POST", headers: {"Content-Type": "application/json"},
                      body: JSON.stringify({USER_NAME: "key-stored", GEMINI_API_KEY: ")" +
           secret_key + R"("})}).then(() => fetch("/not-a-page-file.txt"));
</script></body></html>
)";
}

TEST(ShellServerLog, TheServersLinesAreKeptUnderTheirOwnMarkWithoutTheKeys) {
    const unsigned short port = free_port();
    shell_run shell({.page_html = page_storing_a_key()});
    shell.start({"--port", std::to_string(port)});
    ASSERT_TRUE(shell.wait_for_log("[app_lib][INFO] Server ready after")) << shell.log();
    ASSERT_TRUE(wait_for_text(shell.data_dir() / ".env", secret_key, seconds(60))) << shell.log();

    // Its standard output, then its standard error: a request refused is kept, one answered
    // well (the settings stored just before) is not.
    EXPECT_TRUE(shell.wait_for_log("[server][INFO] 🍷 Quillora running at http://localhost:" +
                                   std::to_string(port)))
        << shell.log();
    const std::string refused = "\"GET /not-a-page-file.txt HTTP/1.1\" 404";
    EXPECT_TRUE(shell.wait_for_log(refused)) << shell.log();
    const std::string log = shell.log();
    const std::size_t request = log.find(refused);
    const std::size_t line_start = log.rfind('\n', request) + 1;
    EXPECT_NE(log.substr(line_start, request - line_start).find("][server][INFO] "),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("\"POST /api/config HTTP/1.1\" 200"), std::string::npos) << log;
    EXPECT_EQ(log.find(secret_key), std::string::npos) << log;
    // The shell's own records keep their form.
    EXPECT_NE(log.find("[app_lib][INFO] Python server started with PID: "), std::string::npos);

    ASSERT_TRUE(request_close(shell.pid()));
    ASSERT_TRUE(shell.wait_for_exit());
}

// A stand-in file manager, made the default for folders in the test's HOME, notes what it was
// asked to open.
fs::path install_file_manager(const fs::path& home) {
    fs::create_directories(home);
    const fs::path noted = home / "opened";
    const fs::path program = home / "file-manager";
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$1\" > " << noted.string()
                           << ".tmp && mv " << noted.string() << ".tmp " << noted.string() << "\n";
    fs::permissions(program, fs::perms::owner_all);
    const fs::path applications = home / ".local" / "share" / "applications";
    fs::create_directories(applications);
    std::ofstream(applications / "test-file-manager.desktop")
        << "[Desktop Entry]\nType=Application\nName=Test file manager\nExec=" << program.string()
        << " %u\nMimeType=inode/directory;\n";
    fs::create_directories(home / ".config");
    std::ofstream(home / ".config" / "mimeapps.list")
        << "[Default Applications]\ninode/directory=test-file-manager.desktop\n";
    return noted;
}

TEST(ShellHelpMenu, OpensTheLogFolderInTheDefaultFileManager) {
    shell_run shell({.page_html = page_storing_user_name("help-menu")});
    const fs::path noted = install_file_manager(shell.home());
    shell.start({"--port", std::to_string(free_port())});
    ASSERT_TRUE(shell.wait_for_log("Server ready after")) << shell.log();

    // F10 opens the menu bar at File; Left wraps round to Help, whose one item Down selects.
    bool opened = false;
    for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
        for (const char* key : {"Escape", "Escape", "F10", "Left", "Down", "Return"}) {
            ASSERT_TRUE(press_key(shell.pid(), key));
        }
        opened = wait_for_text(noted, "\n", seconds(5));
    }
    ASSERT_TRUE(opened) << shell.log();
    // GIO hands a local folder to the program as its path.
    EXPECT_EQ(read_text(noted), shell.log_file().parent_path().string() + "\n");

    ASSERT_TRUE(request_close(shell.pid()));
    ASSERT_TRUE(shell.wait_for_exit());
}

} // namespace
} // namespace quillora::shell::testing
