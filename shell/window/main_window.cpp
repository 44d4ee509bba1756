/*
 * Builds and drives the application window: a GTK window with a title, minimum size, icons and
 * saved placement, holding a menu bar above a WebKit view. Menu actions and the load-changed and
 * destroy handlers reach back into this object through `this`. on_destroy clears window_ and
 * view_, so present, reload and destroy do nothing afterwards. Error pages work with
 * error_page_choice: load_page withdraws any offer, while show_error_page sets one and keeps a
 * callback for when that page finishes loading.
 */
#include "window/main_window.hpp"

#include "app/identity.hpp"
#include "window/outside_links.hpp"
#include "window/web_settings.hpp"

#include <utility>
#include <vector>

namespace quillora::shell {

namespace fs = std::filesystem;

namespace {

void set_icons(GtkWindow* window, const std::optional<fs::path>& icon_folder) {
    // The icon name is always set; PNG files from the folder are added on top of it.
    gtk_window_set_icon_name(window, std::string(identifier).c_str());
    if (!icon_folder) {
        return;
    }
    GList* icons = nullptr;
    std::error_code ec;
    // The error_code overload means a missing or unreadable folder gives no entries instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(*icon_folder, ec)) {
        if (entry.path().extension() == ".png") {
            // A file that fails to load is skipped; its error is not collected.
            if (GdkPixbuf* icon = gdk_pixbuf_new_from_file(entry.path().c_str(), nullptr)) {
                icons = g_list_prepend(icons, icon);
            }
        }
    }
    if (icons != nullptr) {
        gtk_window_set_icon_list(window, icons);
        // GTK copies the list and adds its own references, so the list and these references are
        // freed here.
        g_list_free_full(icons, g_object_unref);
    }
}

} // namespace

main_window::main_window(GtkApplication* application, window_hooks hooks,
                         const std::optional<fs::path>& icon_folder, window_memory memory)
    : hooks_(std::move(hooks)) {
    window_ = gtk_application_window_new(application);
    GtkWindow* window = GTK_WINDOW(window_);
    gtk_window_set_title(window, std::string(product_name).c_str());
    placement_ = std::make_unique<window_placement>(window, std::move(memory));
    GdkGeometry minimum{};
    minimum.min_width = minimum_window_width;
    minimum.min_height = minimum_window_height;
    // A null geometry widget applies the minimum to the window itself.
    gtk_window_set_geometry_hints(window, nullptr, &minimum, GDK_HINT_MIN_SIZE);
    gtk_window_set_resizable(window, TRUE);
    set_icons(window, icon_folder);

    // WebKitGTK binds no zoom keys of its own, so the page keeps its scale.
    view_ = WEBKIT_WEB_VIEW(webkit_web_view_new());
    set_up_web_view(view_);
    // Created right after the view, so its channel is registered before any page loads.
    error_page_choice_ = std::make_unique<error_page_choice>(view_);
    g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
    // No user data is passed, because on_decide_policy works only from its arguments.
    g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);

    GtkAccelGroup* accelerators = gtk_accel_group_new();
    gtk_window_add_accel_group(window, accelerators);
    GtkWidget* layout = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(layout), build_menu_bar(menus(), accelerators), FALSE, FALSE, 0);
    // The window holds its own reference once the group is added, so dropping this one leaves the
    // group alive with the window.
    g_object_unref(accelerators);
    gtk_box_pack_start(GTK_BOX(layout), GTK_WIDGET(view_), TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(window_), layout);
    g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
}

std::vector<menu> main_window::menus() {
    // Makes one closure for each editing command; each closure runs its command in the view.
    const auto edit = [this](const char* command) {
        return [this, command] { webkit_web_view_execute_editing_command(view_, command); };
    };
    return {
        {"_File",
         {{"_Close Window", "<Control>w", [this] { destroy(); }},
          {"_Quit", "<Control>q", [this] { hooks_.quit(); }}}},
        {"_Edit",
         {{"_Undo", "", edit(WEBKIT_EDITING_COMMAND_UNDO)},
          {"_Redo", "", edit(WEBKIT_EDITING_COMMAND_REDO)},
          {"Cu_t", "", edit(WEBKIT_EDITING_COMMAND_CUT)},
          {"_Copy", "", edit(WEBKIT_EDITING_COMMAND_COPY)},
          {"_Paste", "", edit(WEBKIT_EDITING_COMMAND_PASTE)},
          {"Select _All", "", edit(WEBKIT_EDITING_COMMAND_SELECT_ALL)}}},
        {"_View",
         {{"_Reload", "<Control>r", [this] { reload(); }, {"F5"}},
          {"_Full Screen", "F11",
           [this] {
               // Before the window is realized there is no surface, so the state counts as not
               // full screen and F11 switches full screen on.
               GdkWindow* surface = gtk_widget_get_window(window_);
               const bool full = surface != nullptr &&
                                 (gdk_window_get_state(surface) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
               full ? gtk_window_unfullscreen(GTK_WINDOW(window_))
                    : gtk_window_fullscreen(GTK_WINDOW(window_));
           }}}},
        {"_Window",
         {{"_Minimize", "<Control>m", [this] { gtk_window_iconify(GTK_WINDOW(window_)); }},
          {"Ma_ximize", "", [this] { gtk_window_maximize(GTK_WINDOW(window_)); }}}},
        {"_Help", {{"Open _Log Folder", "", [this] { hooks_.open_log_folder(); }}}},
    };
}

void main_window::show() {
    gtk_widget_show_all(window_);
}

void main_window::present() {
    if (window_ != nullptr) {
        gtk_window_present(GTK_WINDOW(window_));
    }
}

void main_window::load_page(const std::string& address) {
    // Withdraws the offer, so a button on an error page that is no longer shown can't act.
    error_page_choice_->offer(nullptr);
    webkit_web_view_load_uri(view_, address.c_str());
}

void main_window::reload() {
    if (view_ != nullptr) {
        webkit_web_view_reload(view_);
    }
}

void main_window::show_error_page(const std::string& html, std::function<void()> shown,
                                  std::function<void()> offer_taken) {
    // Runs at the next finished load, as on_load_changed checks.
    error_page_shown_ = std::move(shown);
    error_page_choice_->offer(std::move(offer_taken));
    webkit_web_view_load_html(view_, html.c_str(), nullptr);
    // The page's button takes the keyboard focus, so Return chooses it.
    gtk_widget_grab_focus(GTK_WIDGET(view_));
}

void main_window::destroy() {
    if (window_ != nullptr) {
        gtk_widget_destroy(window_);
    }
}

void main_window::on_destroy(GtkWidget*, gpointer self) {
    auto* window = static_cast<main_window*>(self);
    // Clears both pointers, so methods that check for null do nothing after GTK has destroyed the
    // widgets.
    window->window_ = nullptr;
    window->view_ = nullptr;
    window->hooks_.destroyed();
}

void main_window::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    auto* window = static_cast<main_window*>(self);
    // The callback is cleared before it runs, so it fires for one finished load only.
    if (event == WEBKIT_LOAD_FINISHED && window->error_page_shown_) {
        std::exchange(window->error_page_shown_, nullptr)();
    }
}

namespace {

// A link the page opens in a new window (a log's link) goes to the user's own browser or mail
// program, and only a web or mail address does; the window never opens a second view.
void open_outside(WebKitWebView* view, const char* uri) {
    // Only addresses that opens_outside accepts are handed on; others are dropped silently.
    if (uri == nullptr || !opens_outside(uri)) {
        return;
    }
    GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
    GError* error = nullptr;
    // When the view is not in a window, the URI is shown without a parent window.
    if (!gtk_show_uri_on_window(GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr, uri,
                                GDK_CURRENT_TIME, &error)) {
        // A false return sets error, which is logged and then freed.
        g_warning("cannot open %s: %s", uri, error->message);
        g_error_free(error);
    }
}

} // namespace

// A file dropped on the window would otherwise replace the journal with the file itself, with
// no way back; the page handles the files it wants through its own file chooser.
gboolean main_window::on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                       WebKitPolicyDecisionType type, gpointer) {
    // Decisions of any other type, such as responses, keep WebKit's default handling.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        return FALSE;
    }
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // A new-window request is always ignored after any hand-off, so a second view never opens.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        open_outside(view, uri);
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    // A file: navigation is refused, as when a file is dropped on the view.
    if (uri != nullptr && g_str_has_prefix(uri, "file:")) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    // Any other navigation continues with WebKit's default handling.
    return FALSE;
}

} // namespace quillora::shell
