// The shell's window as the X server sees it, found by the process id GTK records on it, and
// the requests a window manager or the user would make of it.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

namespace quillora::shell::testing {

struct window_facts {
    std::string title;
    int width = 0, height = 0;
    int minimum_width = 0, minimum_height = 0;
};

// The top-level window of process `pid` on $DISPLAY, if it has one mapped.
std::optional<window_facts> window_of(pid_t pid);

// Asks the window to close, as the window manager's close button does (WM_DELETE_WINDOW).
bool request_close(pid_t pid);

// Presses Ctrl+`key` in the window, as the user choosing a menu item by its accelerator.
bool press_control_key(pid_t pid, char key);

} // namespace quillora::shell::testing
