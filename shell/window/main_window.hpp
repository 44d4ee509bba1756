// The single window "main": a menu bar over a web view, 1200 x 800 unless it remembers another
// size, no smaller than 900 x 600.
#pragma once

#include "window/app_menu.hpp"
#include "window/error_page_choice.hpp"
#include "window/window_placement.hpp"

#include <filesystem>
#include <functional>
#include <gtk/gtk.h>
#include <memory>
#include <optional>
#include <string>
#include <webkit2/webkit2.h>

namespace quillora::shell {

struct window_hooks {
    std::function<void()> destroyed;       // the window has been destroyed, by any means
    std::function<void()> quit;            // Quit was chosen from the menu
    std::function<void()> open_log_folder; // Help → Open Log Folder was chosen
};

class main_window {
public:
    // Creates the window of `application` and its web view, empty until a page is loaded, in
    // the size and place `memory` holds. Icons are taken from the PNG files of `icon_folder`
    // when given, else from the icon theme.
    main_window(GtkApplication* application, window_hooks hooks,
                const std::optional<std::filesystem::path>& icon_folder, window_memory memory);
    main_window(const main_window&) = delete;
    main_window& operator=(const main_window&) = delete;

    void show();
    // Brings the window to the front, as for a second launch of the application.
    void present();
    void load_page(const std::string& address);
    // Loads the page shown once more (View → Reload, Ctrl+R, F5).
    void reload();
    // Shows `html`; `shown` runs once it has been rendered, `offer_taken` when the page's
    // button is pressed (a page without one never calls it).
    void show_error_page(const std::string& html, std::function<void()> shown,
                         std::function<void()> offer_taken = nullptr);
    // Destroys the window unless it is gone already.
    void destroy();

private:
    static void on_destroy(GtkWidget*, gpointer self);
    static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer);
    std::vector<menu> menus();

    window_hooks hooks_;
    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    std::function<void()> error_page_shown_;
    std::unique_ptr<error_page_choice> error_page_choice_;
    std::unique_ptr<window_placement> placement_;
};

} // namespace quillora::shell
