// `cmake --install` into a temporary prefix: the files land in their standard places and the
// installed shell finds its resource folder at <prefix>/lib/quillora.
#include "shell_process.hpp"

#include <cstdlib>
#include <gtest/gtest.h>

namespace quillora::shell::testing {
namespace {

namespace fs = std::filesystem;

TEST(ShellInstall, InstalledShellStartsTheInstalledServer) {
    const temporary_folder prefix;
    const std::string install = std::string(CMAKE_COMMAND_PATH) + " --install '" +
                                build_folder().string() + "' --prefix '" + prefix.path().string() +
                                "' > /dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;

    const fs::path resources = prefix.path() / "lib" / "quillora";
    const fs::path program = resources / "frontend" / "quillora-server";
    EXPECT_TRUE(fs::exists(prefix.path() / "bin" / "quillora"));
    EXPECT_TRUE(fs::exists(program));
    EXPECT_TRUE(fs::exists(prefix.path() / "share/applications/com.quillora.mediajournal.desktop"));
    const fs::path icons = fs::path(QUILLORA_SOURCE_FOLDER) / "icons";
    for (const auto& [source, theme_size] : {std::pair{"32x32", "32x32"},
                                             {"128x128", "128x128"},
                                             {"128x128@2x", "128x128@2"},
                                             {"256x256", "256x256"},
                                             {"512x512", "512x512"}}) {
        if (fs::exists(icons / (std::string(source) + ".png"))) {
            EXPECT_TRUE(fs::exists(prefix.path() / "share/icons/hicolor" / theme_size /
                                   "apps/com.quillora.mediajournal.png"))
                << theme_size;
        }
    }

    const unsigned short port = free_port();
    shell_run shell({.page_html = "<p>unused</p>"});
    shell.start({"--port", std::to_string(port)}, prefix.path() / "bin" / "quillora");
    ASSERT_TRUE(shell.wait_for_log("Server ready after")) << shell.log() << shell.errors();
    EXPECT_NE(shell.log().find("Starting Python server from: \"" + program.string() + "\""),
              std::string::npos)
        << shell.log();
    const auto server = shell.server_pid();
    ASSERT_TRUE(server);
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(*server) + "/cwd"),
              resources / "frontend");
}

} // namespace
} // namespace quillora::shell::testing
