// Walks through the data folder's trees for the work on whole folders: snapshots, the zip,
// the move to another folder, their counts.
#pragma once

#include "store/folder_bounds.hpp"

#include <filesystem>
#include <functional>
#include <optional>

namespace quillora {

// What a walk does with the folders beyond its bounds.
enum class beyond_bounds {
    say_so, // leaves them out and says so in one line on standard error
    refuse, // throws std::runtime_error saying what lies beyond, e.g. for a copy that must be whole
};

// Calls `visit` with every entry below `folder`, each folder before what it holds, going into
// folders within `bounds` only; links are not followed and the server's temporary files are
// left out. A missing folder holds nothing. Throws std::runtime_error naming the folder that
// can't be listed.
void walk_folder(const std::filesystem::path& folder,
                 const std::function<void(const std::filesystem::directory_entry&)>& visit,
                 const folder_bounds& bounds = log_folder_bounds,
                 beyond_bounds beyond = beyond_bounds::say_so);

// The file to read for `entry` as the journal's readers take it: the entry itself when it
// is a regular file, the file a link leads to when that is a regular file inside
// `real_folder` (itself with links resolved), else nothing.
std::optional<std::filesystem::path> file_inside(const std::filesystem::directory_entry& entry,
                                                 const std::filesystem::path& real_folder);

// `file` with its links resolved, or nothing when no entry of that name exists. Throws
// std::runtime_error naming the file when it is a link that leads nowhere.
std::optional<std::filesystem::path> existing_file(const std::filesystem::path& file);

} // namespace quillora
