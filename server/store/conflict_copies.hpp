// Names of conflict copies: when two computers changed one file before a sync tool
// (Syncthing) brought them together, it keeps one version under the file's name and the
// other beside it as `<base>.sync-conflict-<YYYYMMDD>-<HHMMSS>-<DEVICE>.<ext>`, DEVICE being
// the other computer's short id of 7 upper-case letters or digits.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillora {

// The name of the file a conflict copy named `file_name` is a version of (`<base>.<ext>`),
// or nothing when the name is not a conflict copy's.
std::optional<std::string> conflict_original_name(std::string_view file_name);

inline bool is_conflict_copy_name(std::string_view file_name) {
    return conflict_original_name(file_name).has_value();
}

} // namespace quillora
