// Where the shell's log, support and resource folders lie on Linux.
#include "paths/platform_paths.hpp"

#include "test_files.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace quillora::shell {
namespace {

namespace fs = std::filesystem;

// Copies the map into the lookup so that it outlives this call; a name missing from the map gives
// nullopt, as an unset variable would.
environment_lookup environment(std::map<std::string, std::string> variables) {
    return [variables](const char* name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        return found == variables.end() ? std::nullopt : std::optional(found->second);
    };
}

TEST(PlatformPaths, LogAndSupportFoldersFollowTheirXdgVariables) {
    const struct {
        // Each row pairs a folder function with the XDG variable it reads and with the base it
        // falls back to under HOME.
        std::function<fs::path(const environment_lookup&)> folder;
        const char* variable;
        const char* default_base;
    } folders[] = {
        {[](const environment_lookup& lookup) { return log_folder(lookup); }, "XDG_STATE_HOME",
         "/home/ann/.local/state"},
        {[](const environment_lookup& lookup) { return support_folder(lookup); }, "XDG_CONFIG_HOME",
         "/home/ann/.config"},
    };
    for (const auto& [folder, variable, default_base] : folders) {
        const fs::path by_default = fs::path(default_base) / "com.quillora.mediajournal";
        EXPECT_EQ(folder(environment({{"HOME", "/home/ann"}})), by_default);
        // An absolute value replaces the whole default base, and only the app folder is added to
        // it.
        EXPECT_EQ(folder(environment({{"HOME", "/home/ann"}, {variable, "/base"}})),
                  "/base/com.quillora.mediajournal");
        // A relative value is not a valid base folder.
        EXPECT_EQ(folder(environment({{"HOME", "/home/ann"}, {variable, "rel"}})), by_default);
    }
    EXPECT_EQ(log_file_in("/logs"), "/logs/Quillora.log");
    EXPECT_EQ(window_state_file_in("/cfg"), "/cfg/window-state.ini");
}

TEST(PlatformPaths, ResourceFolderOfDevelopmentAndInstalledLayouts) {
    const testing::temporary_folder root;
    const fs::path prefix = root.path() / "usr";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "lib" / "quillora" / "frontend");
    fs::create_directories(root.path() / "build" / "frontend");
    fs::create_directories(root.path() / "other" / "bin");

    // The sibling lib/quillora/frontend exists, so this bin folder is taken as installed and the
    // resources lie in the prefix's lib/quillora.
    EXPECT_EQ(resource_folder_of(prefix / "bin"), prefix / "lib" / "quillora");
    // A folder with frontend directly inside it is used as the resource folder as it is.
    EXPECT_EQ(resource_folder_of(root.path() / "build"), root.path() / "build");
    // A bin folder with no installed resources beside it is a development folder too.
    EXPECT_EQ(resource_folder_of(root.path() / "other" / "bin"), root.path() / "other" / "bin");

    // The page folder is the frontend folder below the resource folder, and the server program
    // lies inside it, so "/r" gives "/r/frontend/quillora-server".
    EXPECT_EQ(server_program_in(page_folder_in("/r")), "/r/frontend/quillora-server");
}

} // namespace
} // namespace quillora::shell
