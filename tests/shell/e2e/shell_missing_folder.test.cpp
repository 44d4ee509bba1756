// The real shell and page under Xvfb with the journal's folder missing: the window shows the
// screen that says so (never onboarding), nothing is created in the folder's place, and once
// the folder is back, "Look again" opens the journal.
#include "shell_process.hpp"
#include "x_window.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace quillora::shell::testing {
namespace {

namespace fs = std::filesystem;
using quillora::testing::get;

void write_text(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string folder_presence(unsigned short port) {
    return get(port, "/api/data-folder").body;
}

TEST(ShellMissingFolder, ShowsTheFolderMissingAndOpensItWhenItIsBack) {
    const unsigned short port = free_port();
    temporary_folder drive;
    const fs::path journal = drive.path() / "journal";
    shell_run shell({.built_page = true});
    write_text(shell.bootstrap_file(), journal.string());
    shell.start({"--port", std::to_string(port)});
    ASSERT_TRUE(shell.wait_for_log("Server ready after")) << shell.log() << shell.errors();
    ASSERT_TRUE(shell.wait_for_log("First screen shown", seconds(60)))
        << shell.log() << shell.errors();

    EXPECT_EQ(folder_presence(port),
              R"({"path": ")" + journal.string() + R"(", "state": "missing"})");
    EXPECT_FALSE(fs::exists(journal)) << "the missing folder was made anew";

    // The drive is back; the screen's first action, "Look again", has the keyboard.
    write_text(journal / ".env", "USER_NAME=Ada\n");
    write_text(journal / "books.csv",
               "title,author,year,my_rating,date_finished,recommended_by,id,summary_path\r\n"
               "Dune,Frank Herbert,1965,5,2026-01-02,,b1,\r\n");
    // The server opens the folder for the page: it watches it and writes its sync ignore file.
    // On a busy machine the key may come before the web view has the focus: pressed again.
    bool opened = false;
    for (int press = 0; press < 10 && !opened; ++press) {
        ASSERT_TRUE(press_key(shell.pid(), "Return"));
        opened = wait_for_text(journal / ".stignore", "quillora-tmp", seconds(3));
    }
    EXPECT_TRUE(opened) << shell.log() << shell.errors();
    EXPECT_EQ(folder_presence(port), R"({"path": ")" + journal.string() + R"(", "state": "open"})");
    EXPECT_EQ(shell.log().find("Error page shown"), std::string::npos) << shell.log();
}

} // namespace
} // namespace quillora::shell::testing
