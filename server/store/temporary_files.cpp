/*
 * Builds and recognizes the names of temporary files written beside their targets, and clears away
 * leftovers at start-up. A template is a dot, the target's name (cut to fit), the marker and six
 * Xs for mkstemp to fill. is_temporary_name checks for that same shape, so the sweeps remove only
 * such entries, either in one folder or in the folders below it within the data folder bounds.
 */
#include "store/temporary_files.hpp"

#include "store/folder_bounds.hpp"

#include <algorithm>

namespace quillora {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view marker = ".quillora-tmp-";
constexpr std::string_view random_part = "XXXXXX";
constexpr std::size_t max_name_length = 255;

bool is_continuation_byte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The characters mkstemp puts in place of the Xs.
bool is_random_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

std::string temporary_name_template(std::string_view target_name) {
    // The room left for the target's name keeps the whole name within max_name_length: 255 - 1 -
    // 14 - 6 = 234 bytes, so a 300-byte name is cut to 234.
    const std::size_t room = max_name_length - 1 - marker.size() - random_part.size();
    std::size_t keep = std::min(target_name.size(), room);
    // Steps back past continuation bytes so that the cut falls before a byte that starts a UTF-8
    // character and never splits one.
    while (keep > 0 && keep < target_name.size() && is_continuation_byte(target_name[keep])) {
        --keep;
    }
    std::string name = ".";
    name.append(target_name.substr(0, keep)).append(marker).append(random_part);
    return name;
}

bool is_temporary_name(std::string_view file_name) {
    // The shortest name counts one byte of the target's name besides the dot, the marker and the
    // six random characters: 1 + 1 + 14 + 6 = 22.
    const std::size_t shortest = 1 + 1 + marker.size() + random_part.size();
    if (file_name.size() < shortest || !file_name.starts_with('.')) {
        return false;
    }
    const std::size_t random_start = file_name.size() - random_part.size();
    return file_name.substr(0, random_start).ends_with(marker) &&
           std::all_of(file_name.begin() + random_start, file_name.end(), is_random_character);
}

namespace {

// Removes `entry` when it bears a temporary name and is a regular file, or, with `folders`,
// a folder (with all it holds). Returns whether a folder went.
bool remove_if_temporary(const fs::directory_entry& entry, bool folders) {
    if (!is_temporary_name(entry.path().filename().string())) {
        return false;
    }
    std::error_code ignored;
    // Uses symlink_status, so a link bearing a temporary name is neither followed nor removed.
    const fs::file_type type = entry.symlink_status(ignored).type();
    if (type == fs::file_type::regular) {
        fs::remove(entry.path(), ignored);
    } else if (folders && type == fs::file_type::directory) {
        fs::remove_all(entry.path(), ignored);
        return true;
    }
    return false;
}

} // namespace

void remove_temporary_files(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
        remove_if_temporary(*entry, false);
    }
}

void remove_temporary_files_below(const fs::path& folder) {
    // The server writes nothing deeper than the walks through the journal go.
    bounded_descent descent(data_folder_bounds);
    std::error_code ec;
    for (fs::recursive_directory_iterator entry(folder, ec), end; !ec && entry != end;
         entry.increment(ec)) {
        if (remove_if_temporary(*entry, true)) {
            // The folder was removed with all it held, so there is nothing below it to walk into.
            entry.disable_recursion_pending();
        } else {
            descent.keep_within(entry);
        }
    }
}

} // namespace quillora
