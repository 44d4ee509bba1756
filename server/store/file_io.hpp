// Whole-file reads and crash-safe whole-file replacement.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillora {

// Reads the whole file, which must be a regular file of at most `size_limit` bytes: a
// FIFO, a device or an endless file fails at once rather than holding or filling the
// server. With `follow_links` false, a file that is a link is refused. Throws
// std::runtime_error naming the path when it can't be read.
std::string read_whole_file(const std::filesystem::path& file, std::size_t size_limit,
                            bool follow_links = true);

// Whether `path` lies strictly inside `folder`, both with links resolved.
bool lies_inside(const std::filesystem::path& path, const std::filesystem::path& folder);

// Reads `file` as read_whole_file does, at its real path, which must lie strictly inside
// `real_folder` (itself with links resolved): links may lead anywhere, e.g. when a sync tool
// brings them from another computer. The resolved path is the one read, so a link swapped
// in after the check is not followed. Throws std::runtime_error naming the file.
std::string read_whole_file_inside(const std::filesystem::path& file,
                                   const std::filesystem::path& real_folder,
                                   std::size_t size_limit);

// Throws std::runtime_error naming the path when `size` bytes exceed `size_limit`: the
// server writes no file that it would refuse to read.
void require_size_within(std::size_t size, std::size_t size_limit,
                         const std::filesystem::path& file);

// Replaces `target` with `bytes` so that a crash at any instant leaves either the old or
// the new content: the bytes go to a temporary file in the same folder, are flushed to
// disk, and the temporary file is renamed over the target. A new file gets `mode` when
// given, else the default permissions; an existing file keeps its permissions unless
// `mode` is given. A target that is a symbolic link is replaced where the link leads, and
// the link is kept. Throws std::runtime_error naming the path on failure, leaving the
// target untouched.
void replace_file_atomically(const std::filesystem::path& target, std::string_view bytes,
                             std::optional<std::filesystem::perms> mode = std::nullopt);

} // namespace quillora
