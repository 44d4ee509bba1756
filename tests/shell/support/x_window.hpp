// The shell's window as the X server sees it, found by the process id GTK records on it, its
// pixels, and the requests a window manager or the user would make of it.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quillora::shell::testing {

struct window_facts {
    std::string title;
    int width = 0, height = 0;
    int minimum_width = 0, minimum_height = 0;
    int x = 0, y = 0;       // on the root window
    bool maximized = false; // both maximised states in _NET_WM_STATE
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

// How many mapped top-level windows on $DISPLAY carry the title `title`.
int windows_titled(const std::string& title);

// Whether the window of process `pid` is the topmost mapped window of the screen.
bool is_on_top(pid_t pid);

// A plain window of the test's own, mapped over everything else while it lives.
class covering_window {
public:
    covering_window();
    covering_window(const covering_window&) = delete;
    covering_window& operator=(const covering_window&) = delete;
    ~covering_window();

private:
    struct state;
    std::unique_ptr<state> state_;
};

// Moves and resizes the window as a window manager would for the user dragging its frame.
bool place_window(pid_t pid, int x, int y, int width, int height);

// Asks the window to close, as the window manager's close button does (WM_DELETE_WINDOW).
bool request_close(pid_t pid);

// Presses Ctrl+`key` in the window, as the user choosing a menu item by its accelerator.
bool press_control_key(pid_t pid, char key);

// Presses the key named by its X key symbol name (e.g. "Return") in the window.
bool press_key(pid_t pid, const std::string& name);

} // namespace quillora::shell::testing
