// The remembered window state: its file (missing, written and read back, broken) and the rules
// that fit it to the screen it comes back on.
#include "window/window_state.hpp"

#include "test_files.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace quillora::shell {

// Failures name the states they compare.
void PrintTo(const window_state& state, std::ostream* out) {
    *out << state.width << "x" << state.height;
    // Prints as WIDTHxHEIGHT+X+Y; the position part is left out when none is stored.
    if (state.position) {
        *out << "+" << state.position->x << "+" << state.position->y;
    }
    *out << (state.maximized ? " maximized" : "");
}

namespace {

namespace fs = std::filesystem;

// Each case fits a stored state to an area given as x, y, width and height.
TEST(WindowState, FitsTheStoredStateToTheWorkArea) {
    const screen_area screen{0, 0, 1600, 1000};
    // A second monitor right of the first, a panel along its top.
    const screen_area beside{1600, 30, 1920, 1050};
    const struct {
        const char* name;
        window_state stored;
        screen_area area;
        window_state fitted;
    } cases[] = {
        {"nothing stored", {}, screen, {1200, 800, std::nullopt, false}},
        {"on screen", {1000, 700, {{40, 50}}, false}, screen, {1000, 700, {{40, 50}}, false}},
        {"below the minimum", {400, 300, {{10, 10}}, false}, screen, {900, 600, {{10, 10}}, false}},
        {"nonsense size", {-5, 0, std::nullopt, false}, screen, {900, 600, std::nullopt, false}},
        {"larger than the screen",
         {3000, 2000, {{100, 100}}, false},
         screen,
         {1600, 1000, {{0, 0}}, false}},
        {"far right and below",
         {1000, 700, {{5000, 4000}}, false},
         screen,
         {1000, 700, {{600, 300}}, false}},
        {"left of and above",
         {1000, 700, {{-3000, -50}}, false},
         screen,
         {1000, 700, {{0, 0}}, false}},
        {"partly off", {1000, 700, {{1000, 500}}, false}, screen, {1000, 700, {{600, 300}}, false}},
        {"under the panel",
         {1000, 700, {{1700, 0}}, false},
         beside,
         {1000, 700, {{1700, 30}}, false}},
        {"maximised", {1000, 700, {{40, 50}}, true}, screen, {1000, 700, {{40, 50}}, true}},
        {"screen below the minimum",
         {1000, 700, {{40, 50}}, false},
         {0, 0, 800, 500},
         {900, 600, {{0, 0}}, false}},
    };
    for (const auto& [name, stored, area, fitted] : cases) {
        EXPECT_EQ(fitted_to(stored, area), fitted) << name;
    }
}

class window_state_file : public ::testing::Test {
private:
    testing::temporary_folder root_;

protected:
    // The support folder does not exist until write creates it.
    const fs::path file = root_.path() / "support" / "window-state.ini";

    void write(const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
};

// A missing file is not an error; it holds no state.
TEST_F(window_state_file, MissingFileHoldsNothing) {
    EXPECT_EQ(read_window_state(file), std::nullopt);
}

TEST_F(window_state_file, ReadsBackWhatWasWritten) {
    // The two states cover a negative position with maximised set, and no position at all.
    for (const window_state& state : {window_state{1000, 700, {{-20, 35}}, true},
                                      window_state{1300, 900, std::nullopt, false}}) {
        write_window_state(file, state);
        EXPECT_EQ(read_window_state(file), state);
    }
}

TEST_F(window_state_file, BrokenFilesAreRefusedNamingTheFile) {
    // The texts are: not a key file, a missing width, a width that is not a number, x without y, a
    // maximised value that is not a boolean, and a width too large for the field.
    for (const char* text : {
             "not a key file\n",
             "[window]\nheight=700\n",
             "[window]\nwidth=wide\nheight=700\n",
             "[window]\nwidth=1000\nheight=700\nx=5\n",
             "[window]\nwidth=1000\nheight=700\nmaximized=perhaps\n",
             "[window]\nwidth=99999999999\nheight=700\n",
         }) {
        write(text);
        try {
            read_window_state(file);
            // ADD_FAILURE rather than FAIL so the remaining texts are still tried.
            ADD_FAILURE() << "took " << text;
        } catch (const std::runtime_error& error) {
            // Each refusal must name the file it read.
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos)
                << error.what();
        }
    }
}

} // namespace
} // namespace quillora::shell
