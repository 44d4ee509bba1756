// The window's menu bar: File, Edit, View, Window and Help, built from a table of items.
#pragma once

#include <functional>
#include <gtk/gtk.h>
#include <string>
#include <vector>

namespace quillora::shell {

struct menu_item {
    std::string label;       // with a mnemonic, e.g. "_Quit"
    std::string accelerator; // e.g. "<Control>q"; empty for none
    std::function<void()> action;
    std::vector<std::string> more_accelerators{}; // bound too, not shown in the menu
};

struct menu {
    std::string label;
    std::vector<menu_item> items;
};

// The actions come with the items; `accelerators` receives their key bindings.
GtkWidget* build_menu_bar(const std::vector<menu>& menus, GtkAccelGroup* accelerators);

} // namespace quillora::shell
