// A folder of the data directory (logs/, covers/) may be a link, e.g. to a folder another
// tool syncs. It is followed only where it leads outside the data directory's own tree and
// not to one of its ancestors: else the walks through it would take in the settings file,
// the snapshots, or files above the data directory.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillora {

// The folder `data_dir/name` with its links resolved, or nothing when there is no such folder
// or it is a link not followed.
std::optional<std::filesystem::path> followed_folder(const std::filesystem::path& data_dir,
                                                     std::string_view name);

// Why `data_dir/name` is not followed, naming where it leads, or nothing when it is
// followed or no link.
std::optional<std::string> unfollowed_link(const std::filesystem::path& data_dir,
                                           std::string_view name);

} // namespace quillora
