// The sync tool's ignore file in the data folder, so that a write in progress never travels
// to another computer.
#pragma once

#include <filesystem>
#include <string_view>

namespace quillora {

inline constexpr std::string_view sync_ignore_text =
    "// Quillora: temporary files of a write in progress are never synchronised.\n"
    "(?d).*.quillora-tmp-*\n";

// Writes `.stignore` into `data_dir` when it has none; one there, the user's or the sync
// tool's, is left as it is. Throws std::runtime_error naming the file when it can't be
// written.
void write_sync_ignore_file(const std::filesystem::path& data_dir);

} // namespace quillora
