// What the window remembers between launches (size, position, maximised) and the rules that
// fit a remembered state to the screen it comes back on.
#pragma once

#include <filesystem>
#include <optional>

namespace quillora::shell {

inline constexpr int default_window_width = 1200;
inline constexpr int default_window_height = 800;
inline constexpr int minimum_window_width = 900;
inline constexpr int minimum_window_height = 600;

struct window_position {
    int x = 0, y = 0;
    bool operator==(const window_position&) const = default;
};

struct window_state {
    // The size and position of the window when neither maximised nor full screen.
    int width = default_window_width;
    int height = default_window_height;
    std::optional<window_position> position; // none: the window manager places the window
    bool maximized = false;
    bool operator==(const window_state&) const = default;
};

// A monitor's work area: the screen less the panels and docks.
struct screen_area {
    int x = 0, y = 0, width = 0, height = 0;
};

// The stored state, or nullopt when `file` does not exist. Throws std::runtime_error naming the
// file and what is wrong with it when it can't be read or is not a window state.
std::optional<window_state> read_window_state(const std::filesystem::path& file);

// Replaces `file` whole, creating its folder; throws std::runtime_error naming the file.
void write_window_state(const std::filesystem::path& file, const window_state& state);

// `stored` fitted to `work_area`: no smaller than the minimum size, no larger than the work
// area unless the minimum is, and placed wholly inside it (its top-left corner when it
// can't be).
window_state fitted_to(window_state stored, const screen_area& work_area);

} // namespace quillora::shell
