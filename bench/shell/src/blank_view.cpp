// The floor of the shell's cold start: the shell's own window and web view (its settings
// included), opened by a GtkApplication as the shell's is, showing a blank page of one colour,
// with no data server. Runs until SIGTERM.
#include "blank_page.hpp"
#include "window/main_window.hpp"
#include "window/rasterizer_choice.hpp"

#include <csignal>
#include <glib-unix.h>
#include <memory>
#include <string>

namespace {

std::unique_ptr<quillora::shell::main_window> window;

void open_window(GtkApplication* application, gpointer) {
    // The default size and place, as at a first start (each run has a HOME of its own).
    const auto quit = [application] { g_application_quit(G_APPLICATION(application)); };
    window = std::make_unique<quillora::shell::main_window>(
        application, quillora::shell::window_hooks{quit, quit, [] {}}, std::nullopt,
        quillora::shell::window_memory{std::nullopt,
                                       std::filesystem::path(g_get_user_state_dir()) /
                                           "blank_view-window-state.ini",
                                       [](const std::string&) {}});
    window->show();
    // In the page's own background colour, so that its first paint can be seen on the screen.
    window->load_page(std::string("data:text/html,") + quillora::bench::blank_page_markup);
}

} // namespace

int main(int argc, char** argv) {
    // As the shell chooses, so that the floor draws the way Quillora does.
    quillora::shell::choose_rasterizer();
    GtkApplication* application =
        gtk_application_new("com.quillora.mediajournal.blankview", G_APPLICATION_NON_UNIQUE);
    g_signal_connect(application, "activate", G_CALLBACK(open_window), nullptr);
    g_unix_signal_add(
        SIGTERM,
        [](gpointer app) {
            g_application_quit(G_APPLICATION(app));
            return G_SOURCE_REMOVE;
        },
        application);
    const int status = g_application_run(G_APPLICATION(application), argc, argv);
    window.reset();
    g_object_unref(application);
    return status;
}
