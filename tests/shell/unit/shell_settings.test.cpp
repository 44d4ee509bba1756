// The remembered port in shell-settings.ini: written whole and read back, other keys kept, and
// files that don't hold a port refused with their name.
#include "app/shell_settings.hpp"

#include "test_files.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace quillora::shell {
namespace {

namespace fs = std::filesystem;

TEST(ShellSettings, ThePortIsRememberedBesideOtherChoices) {
    const testing::temporary_folder root;
    const fs::path file = root.path() / "support" / "shell-settings.ini";
    EXPECT_EQ(read_remembered_port(file), std::nullopt);

    fs::create_directories(file.parent_path());
    std::ofstream(file) << "[other]\nkept=yes\n";
    EXPECT_EQ(read_remembered_port(file), std::nullopt);
    remember_port(file, 40123);
    EXPECT_EQ(read_remembered_port(file), 40123);
    EXPECT_NE(testing::read_text(file).find("kept=yes"), std::string::npos);
    // Only the file itself is there: its temporary copy was renamed over it.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), {}), 1);
}

TEST(ShellSettings, AFileWithoutAUsablePortIsRefusedByName) {
    const testing::temporary_folder root;
    const fs::path file = root.path() / "shell-settings.ini";
    for (const char* content :
         {"[server]\nport=0\n", "[server]\nport=65536\n", "[server]\nport=eighty\n", "port"}) {
        std::ofstream(file) << content;
        try {
            read_remembered_port(file);
            ADD_FAILURE() << "read a port from " << content;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos)
                << error.what();
        }
    }
}

} // namespace
} // namespace quillora::shell
