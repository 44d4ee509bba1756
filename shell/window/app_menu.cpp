/*
 * Turns the menu table into a GTK menu bar. Each menu becomes a titled submenu, and each item
 * becomes a mnemonic menu item. An item's activate signal runs a heap copy of its action, and its
 * key bindings are added to the given accelerator group.
 */
#include "window/app_menu.hpp"

namespace quillora::shell {

namespace {

// The signal's user data is the heap std::function made in build_item.
void run_action(GtkMenuItem*, gpointer action) {
    (*static_cast<std::function<void()>*>(action))();
}

// Runs when the handler is disconnected, as when the item is destroyed, and frees that copy.
void delete_action(gpointer action, GClosure*) {
    delete static_cast<std::function<void()>*>(action);
}

void add_accelerator(GtkWidget* widget, const std::string& accelerator, GtkAccelGroup* accelerators,
                     GtkAccelFlags flags) {
    // Key and modifiers start at zero, so they hold defined values whatever the parse leaves.
    guint key = 0;
    GdkModifierType modifiers{};
    gtk_accelerator_parse(accelerator.c_str(), &key, &modifiers);
    // The binding emits the same activate signal as a click, so a key press runs the same action.
    gtk_widget_add_accelerator(widget, "activate", accelerators, key, modifiers, flags);
}

GtkWidget* build_item(const menu_item& item, GtkAccelGroup* accelerators) {
    GtkWidget* widget = gtk_menu_item_new_with_mnemonic(item.label.c_str());
    // The item owns its action: GTK deletes it with the signal handler.
    g_signal_connect_data(widget, "activate", G_CALLBACK(run_action),
                          new std::function<void()>(item.action), delete_action, GConnectFlags{});
    if (!item.accelerator.empty()) {
        // GTK_ACCEL_VISIBLE shows this one binding beside the label.
        add_accelerator(widget, item.accelerator, accelerators, GTK_ACCEL_VISIBLE);
    }
    for (const std::string& accelerator : item.more_accelerators) {
        // Empty flags bind the key without showing it, e.g. F5 next to the shown <Control>r for
        // Reload.
        add_accelerator(widget, accelerator, accelerators, GtkAccelFlags{});
    }
    return widget;
}

} // namespace

GtkWidget* build_menu_bar(const std::vector<menu>& menus, GtkAccelGroup* accelerators) {
    GtkWidget* bar = gtk_menu_bar_new();
    for (const menu& entry : menus) {
        GtkWidget* items = gtk_menu_new();
        for (const menu_item& item : entry.items) {
            gtk_menu_shell_append(GTK_MENU_SHELL(items), build_item(item, accelerators));
        }
        GtkWidget* title = gtk_menu_item_new_with_mnemonic(entry.label.c_str());
        // The title item opens the items' submenu; the bar then owns both.
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), items);
        gtk_menu_shell_append(GTK_MENU_SHELL(bar), title);
    }
    return bar;
}

} // namespace quillora::shell
