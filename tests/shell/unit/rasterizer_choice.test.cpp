// The web process rasterises on the CPU exactly where the computer has no GPU render node.
#include "window/rasterizer_choice.hpp"

#include "test_files.hpp"

#include <fstream>
#include <glib.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace quillora::shell {
namespace {

namespace fs = std::filesystem;

// The environment variable that choose_rasterizer sets when the web process should rasterise on
// the CPU.
constexpr const char* cpu_rendering = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";

class RasterizerChoice : public ::testing::Test {
protected:
    // The variable is cleared before and after each test so that neither the surrounding
    // environment nor another test decides the result.
    void SetUp() override { g_unsetenv(cpu_rendering); }
    void TearDown() override { g_unsetenv(cpu_rendering); }

    // Creates an empty file for each device name in a dri folder under the temporary folder; only
    // the names are looked at.
    fs::path dri_with(const std::vector<std::string>& devices) {
        const fs::path dri = folder_.path() / "dri";
        fs::create_directories(dri);
        for (const std::string& device : devices) {
            std::ofstream(dri / device) << "";
        }
        return dri;
    }

    testing::temporary_folder folder_;
};

TEST_F(RasterizerChoice, RasterisesOnTheCpuOnlyWithoutARenderNode) {
    struct case_t {
        const char* name;
        std::optional<std::vector<std::string>> devices; // nullopt: no folder at all
        bool cpu;
    };
    const case_t cases[] = {
        {"a GPU's render node", std::vector<std::string>{"card0", "renderD128"}, false},
        {"a display card alone", std::vector<std::string>{"card0"}, true},
        {"an empty folder", std::vector<std::string>{}, true},
        {"no folder", std::nullopt, true},
    };
    for (const case_t& each : cases) {
        SCOPED_TRACE(each.name);
        // Cleared again because the previous case may have set it.
        g_unsetenv(cpu_rendering);
        // "none" is never created, so the no-folder case points at a path that does not exist.
        const fs::path dri = each.devices ? dri_with(*each.devices) : folder_.path() / "none";
        choose_rasterizer(dri);
        // Only whether the variable is set is checked, not its value.
        EXPECT_EQ(g_getenv(cpu_rendering) != nullptr, each.cpu);
        // Removing the folder lets the next case start from an empty one; for the missing path
        // nothing is removed.
        fs::remove_all(dri);
    }
}

TEST_F(RasterizerChoice, KeepsWhatTheUserSet) {
    // A value the user already set, even "0", must be left unchanged.
    g_setenv(cpu_rendering, "0", TRUE);
    choose_rasterizer(folder_.path() / "none");
    EXPECT_STREQ(g_getenv(cpu_rendering), "0");
}

} // namespace
} // namespace quillora::shell
