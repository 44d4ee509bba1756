// The window's place on screen across launches: the remembered state put on the window before
// it is shown, fitted to the monitor it lands on, and the window's later moves, sizes and
// maximising written back a moment after they settle and once more when it is destroyed.
#pragma once

#include "supervisor/main_loop_timer.hpp"
#include "window/window_state.hpp"

#include <filesystem>
#include <functional>
#include <gtk/gtk.h>
#include <optional>
#include <string>

namespace quillora::shell {

struct window_memory {
    std::optional<window_state> stored; // none: the default size, placed by the window manager
    std::filesystem::path file;
    std::function<void(const std::string& problem)> report; // a state that could not be saved
};

class window_placement {
public:
    // Applies the remembered state to `window`, which must not be shown yet, and follows it
    // until it is destroyed.
    window_placement(GtkWindow* window, window_memory memory);
    window_placement(const window_placement&) = delete;
    window_placement& operator=(const window_placement&) = delete;

private:
    static gboolean on_configure(GtkWidget* widget, GdkEvent*, gpointer self);
    static gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self);
    static void on_destroy(GtkWidget*, gpointer self);
    void save();

    window_memory memory_;
    window_state state_;
    main_loop_timer save_later_;
};

} // namespace quillora::shell
