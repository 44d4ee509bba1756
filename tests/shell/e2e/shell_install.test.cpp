// `cmake --install` into a temporary prefix: the files land in their standard places and the
// installed shell finds its resource folder at <prefix>/lib/quillora.
#include "installed_copy.hpp"

#include <cstdlib>
#include <gtest/gtest.h>

namespace quillora::shell::testing {
namespace {

namespace fs = std::filesystem;

// Installs the current build folder into a fresh temporary prefix, checks where the files land,
// then runs the installed shell.
TEST(ShellInstall, InstalledShellStartsTheInstalledServer) {
    const temporary_folder prefix;
    // The paths are wrapped in single quotes and the standard output is discarded, so only the
    // exit status is checked.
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
    // Each pair maps a source icon's file stem to its hicolor size folder; the 128x128@2x source
    // goes to the folder named 128x128@2.
    for (const auto& [source, theme_size] : {std::pair{"32x32", "32x32"},
                                             {"128x128", "128x128"},
                                             {"128x128@2x", "128x128@2"},
                                             {"256x256", "256x256"},
                                             {"512x512", "512x512"}}) {
        // An icon is required only when its source PNG exists in the source folder.
        if (fs::exists(icons / (std::string(source) + ".png"))) {
            EXPECT_TRUE(fs::exists(prefix.path() / "share/icons/hicolor" / theme_size /
                                   "apps/com.quillora.mediajournal.png"))
                << theme_size;
        }
    }

    // starts_installed_server starts the program under the prefix, not the build folder's shell.
    shell_run shell({.page_html = "<p>unused</p>"});
    EXPECT_TRUE(
        starts_installed_server(shell, prefix.path() / "bin" / "quillora", resources, seconds(30)));
}

} // namespace
} // namespace quillora::shell::testing
