// The shell's small settings files (window-state.ini, shell-settings.ini) as GKeyFiles: read
// whole, written whole through a rename, and errors that name the file and what it holds.
#pragma once

#include <filesystem>
#include <glib.h>
#include <memory>
#include <optional>
#include <string>

namespace quillora::shell {

using key_file_handle = std::unique_ptr<GKeyFile, decltype(&g_key_file_free)>;

// Throws std::runtime_error "cannot <verb> <holds> <file>: <reason>" and frees `error`; e.g.
// "cannot read the window state /x/window-state.ini: ...".
[[noreturn]] void throw_key_file_error(const std::filesystem::path& file, const std::string& verb,
                                       const std::string& holds, GError* error);

// The file's keys; nothing when the file does not exist. `holds` names its content for errors.
std::optional<key_file_handle> load_key_file(const std::filesystem::path& file,
                                             const std::string& holds);

// Writes `keys` to `file` through a temporary file renamed over it, so a crash leaves the old
// content or the new, creating the folder first.
void save_key_file(GKeyFile* keys, const std::filesystem::path& file, const std::string& holds);

} // namespace quillora::shell
