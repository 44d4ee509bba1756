/*
 * Looks for a GPU render node in the DRI folder and, finding none, sets WebKit's CPU-rasterising
 * variable without overriding a value already set.
 */
#include "window/rasterizer_choice.hpp"

#include <glib.h>

namespace quillora::shell {

namespace fs = std::filesystem;

bool has_render_node(const fs::path& dri_folder) {
    std::error_code ec;
    // A missing or unreadable folder sets ec, which ends the loop and counts as no render node.
    for (fs::directory_iterator entry(dri_folder, ec), end; !ec && entry != end;
         entry.increment(ec)) {
        if (entry->path().filename().string().starts_with("renderD")) {
            return true;
        }
    }
    return false;
}

void choose_rasterizer(const fs::path& dri_folder) {
    if (!has_render_node(dri_folder)) {
        g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);
    }
}

} // namespace quillora::shell
