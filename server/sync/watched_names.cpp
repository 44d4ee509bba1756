/*
 * Sorts file and folder names under the data folder into journal parts, leaving out files still
 * being written.
 */
#include "sync/watched_names.hpp"

#include "store/conflict_copies.hpp"
#include "store/temporary_files.hpp"

namespace quillora {

bool is_write_in_progress(std::string_view name) {
    const bool syncthing_temporary =
        (name.starts_with(".syncthing.") || name.starts_with("~syncthing~")) &&
        name.ends_with(".tmp");
    return syncthing_temporary || is_temporary_name(name);
}

change_parts parts_of_file(watched_place place, std::string_view name) {
    // Checked first, so a temporary of a log or a conflict copy counts for nothing until it is
    // renamed into place.
    if (is_write_in_progress(name)) {
        return 0;
    }
    // Before the place test, so conflict copies count at the top and in logs alike.
    if (is_conflict_copy_name(name)) {
        return conflicts_part;
    }
    if (place == watched_place::logs) {
        return name.ends_with(".md") ? logs_part : 0;
    }
    if (name == "books.csv") {
        return books_part;
    }
    if (name == "movies.csv") {
        return movies_part;
    }
    return name == ".env" ? settings_part : 0;
}

bool is_watched_folder(watched_place place, std::string_view name) {
    if (is_write_in_progress(name)) {
        return false;
    }
    // Under logs/ every folder is watched; at the top, only logs itself.
    return place == watched_place::logs || name == "logs";
}

} // namespace quillora
