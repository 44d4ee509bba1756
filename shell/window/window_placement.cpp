/*
 * Keeps a window_state in step with a live GTK window. The constructor fits the stored state to
 * the monitor the window would land on and applies it. Three signal handlers copy later moves,
 * sizes and maximising into state_ and ask save_later_ to write it after settle_time, and destroy
 * writes it once more. A failed write goes to memory_.report instead of being thrown.
 */
#include "window/window_placement.hpp"

#include <chrono>
#include <stdexcept>

namespace quillora::shell {

namespace {

// Dragging or resizing sends a stream of changes; the file is written once they stop.
constexpr std::chrono::milliseconds settle_time(500);

// The work area of the monitor a window at `state` would mostly lie on: the one nearest its
// centre, or the primary one when the window manager places it.
screen_area work_area_for(GtkWindow* window, const window_state& state) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    GdkMonitor* monitor =
        state.position
            ? gdk_display_get_monitor_at_point(display, state.position->x + state.width / 2,
                                               state.position->y + state.height / 2)
            : gdk_display_get_primary_monitor(display);
    // With no primary monitor this falls back to the first. With no monitor at all the area stays
    // 1200 x 800 at 0,0, so the stored size is clamped to that.
    if (monitor == nullptr) {
        monitor = gdk_display_get_monitor(display, 0);
    }
    GdkRectangle area{0, 0, default_window_width, default_window_height};
    if (monitor != nullptr) {
        gdk_monitor_get_workarea(monitor, &area);
    }
    return {area.x, area.y, area.width, area.height};
}

} // namespace

window_placement::window_placement(GtkWindow* window, window_memory memory)
    : memory_(std::move(memory)) {
    // With nothing stored the defaults apply: 1200 x 800 with no position, so the work area comes
    // from the primary monitor.
    const window_state stored = memory_.stored.value_or(window_state{});
    state_ = fitted_to(stored, work_area_for(window, stored));
    gtk_window_set_default_size(window, state_.width, state_.height);
    if (state_.position) {
        gtk_window_move(window, state_.position->x, state_.position->y);
    }
    if (state_.maximized) {
        gtk_window_maximize(window);
    }
    // The handlers keep `this` and are never disconnected, so this object must outlive the window.
    g_signal_connect(window, "configure-event", G_CALLBACK(on_configure), this);
    g_signal_connect(window, "window-state-event", G_CALLBACK(on_window_state), this);
    g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), this);
}

gboolean window_placement::on_configure(GtkWidget* widget, GdkEvent*, gpointer self) {
    auto* placement = static_cast<window_placement*>(self);
    GdkWindow* surface = gtk_widget_get_window(widget);
    const auto whole_screen_states =
        GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_TILED;
    // A maximised, full-screen or tiled size is not recorded, so state_ keeps the size to return
    // to. No surface means the window isn't realised yet, and nothing is read.
    if (surface != nullptr && (gdk_window_get_state(surface) & whole_screen_states) == 0) {
        window_state& state = placement->state_;
        gtk_window_get_size(GTK_WINDOW(widget), &state.width, &state.height);
        window_position position;
        gtk_window_get_position(GTK_WINDOW(widget), &position.x, &position.y);
        state.position = position;
        placement->save_later_.after(settle_time, [placement] { placement->save(); });
    }
    return FALSE;
}

gboolean window_placement::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
    auto* placement = static_cast<window_placement*>(self);
    // Other state changes, such as focus, neither touch state_ nor start a write.
    if ((event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) != 0) {
        placement->state_.maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
        placement->save_later_.after(settle_time, [placement] { placement->save(); });
    }
    return FALSE;
}

void window_placement::on_destroy(GtkWidget*, gpointer self) {
    auto* placement = static_cast<window_placement*>(self);
    // The pending write is dropped and done now, so the last state is written once, without a
    // timer firing after destruction.
    placement->save_later_.cancel();
    placement->save();
}

void window_placement::save() {
    try {
        // Catching here keeps the exception from passing through GTK's C signal code.
        write_window_state(memory_.file, state_);
    } catch (const std::exception& error) {
        memory_.report(error.what());
    }
}

} // namespace quillora::shell
