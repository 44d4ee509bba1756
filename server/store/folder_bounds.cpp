/*
 * Applies the folder bounds to one walk: keep_within hands each real folder the iterator reaches
 * to enter and stops the walk descending into any it refuses. enter keeps separate counts of
 * folders refused for depth and for number, and left_out_text turns those counts into one line
 * once the walk is over.
 */
#include "store/folder_bounds.hpp"

namespace quillora {

bool bounded_descent::enter(std::size_t level) {
    // Depth counts from where the bounds start, so a walk begun one level down with deepest 32
    // refuses level 32 (1 + 32 > 32).
    if (first_level_ + level > bounds_.deepest) {
        ++too_deep_;
        return false;
    }
    if (entered_ >= bounds_.most_folders) {
        ++too_many_;
        return false;
    }
    ++entered_;
    return true;
}

void bounded_descent::keep_within(std::filesystem::recursive_directory_iterator& walk) {
    std::error_code ec;
    if (walk->is_directory(ec) && !walk->is_symlink(ec) &&
        !enter(static_cast<std::size_t>(walk.depth()) + 1)) {
        walk.disable_recursion_pending();
    }
}

std::string bounded_descent::left_out_text(const std::filesystem::path& folder,
                                           std::string_view what) const {
    std::string text = "below " + folder.string() + ", ";
    if (too_deep_ > 0) {
        text += std::to_string(too_deep_) + " folders deeper than " +
                std::to_string(bounds_.deepest) + " levels";
    }
    if (too_many_ > 0) {
        text += std::string(too_deep_ > 0 ? " and " : "") + std::to_string(too_many_) +
                " folders past the first " + std::to_string(bounds_.most_folders);
    }
    return text + " are " + std::string(what) + ", with all they hold";
}

} // namespace quillora
