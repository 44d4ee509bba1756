// The shell's window as the X server sees it, found by the process id GTK records on it, its
// pixels, and the requests a window manager or the user would make of it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quillora::shell::testing {

struct window_facts {
    std::string title;
    int width = 0, height = 0;
    int minimum_width = 0, minimum_height = 0;
};

// The top-level window of process `pid` on $DISPLAY, if it has one mapped.
std::optional<window_facts> window_of(pid_t pid);

// The same, once the window is mapped; nothing when it still isn't after `timeout`.
std::optional<window_facts>
wait_for_window_of(pid_t pid, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// The window's pixels from row `top` down, as 0xRRGGBB, row after row; needs a 24-bit display.
struct window_image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};
std::optional<window_image> image_of(pid_t pid, int top);

// Asks the window to close, as the window manager's close button does (WM_DELETE_WINDOW).
bool request_close(pid_t pid);

// Presses Ctrl+`key` in the window, as the user choosing a menu item by its accelerator.
bool press_control_key(pid_t pid, char key);

} // namespace quillora::shell::testing
