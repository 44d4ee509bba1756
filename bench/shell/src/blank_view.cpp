// The floor of the shell's cold start: the shell's own window and web view (its settings
// included) showing a blank page of one colour, with no data server. Runs until SIGTERM.
#include "window/main_window.hpp"

#include <csignal>
#include <glib-unix.h>

int main(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv)) {
        return 1;
    }
    quillora::shell::main_window window({[] { gtk_main_quit(); }, [] { gtk_main_quit(); }},
                                        std::nullopt);
    g_unix_signal_add(
        SIGTERM,
        [](gpointer) {
            gtk_main_quit();
            return G_SOURCE_REMOVE;
        },
        nullptr);
    window.show();
    // The page's own background colour, so that its first paint can be seen on the screen; it
    // reports its first screen as the page does, once the frame that paints it has been drawn.
    window.load_page("data:text/html,<html style='background:%23f7f4ef'><script>"
                     "requestAnimationFrame(()=>setTimeout(()=>window.webkit.messageHandlers."
                     "firstScreen.postMessage(Math.round(performance.now()))))</script></html>");
    gtk_main();
    return 0;
}
