// Choosing and preparing the data directory at start.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace quillora {

// Expands a leading `~` (alone, before a slash, or followed by a user name) to that home
// folder. A `~user` with no such user stays as it is.
std::string expand_home(const std::string& path);

// Removes repeated and trailing slashes and `.` segments; `..` segments stay.
std::string normal_form(const std::string& path);

// The folder a data path names: `~` expanded, a relative path taken from the home folder (as
// `~/` would be), then in normal form. The server's working folder is the page folder, which
// it serves over HTTP, so a journal must never land there by a relative path.
std::string resolve_data_path(const std::string& path);

// `text` without white space at either end: how a saved data path is read back.
std::string without_outer_blanks(const std::string& text);

// The largest bootstrap file read: it holds one path, and a path is at most 4 KiB.
inline constexpr std::size_t bootstrap_size_limit = 64 * 1024;

// The bootstrap file's content trimmed, or nothing when it is missing or blank. Throws
// std::runtime_error when the file exists but can't be read, is no regular file or is
// larger than bootstrap_size_limit.
std::optional<std::string> get_saved_data_path(const std::filesystem::path& bootstrap_file);

// The command-line value, else the saved path, else the default; the first two resolved as
// resolve_data_path does. Every choice is put in normal form.
std::filesystem::path choose_data_dir(const std::optional<std::string>& from_command_line,
                                      const std::optional<std::string>& saved,
                                      const std::filesystem::path& default_dir);

} // namespace quillora
