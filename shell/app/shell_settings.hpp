// The shell's own remembered choices, in shell-settings.ini of the support folder: the data
// server's port, once the user moved it off a port another program holds.
//
//   [server]
//   port=40123
#pragma once

#include <filesystem>
#include <optional>

namespace quillora::shell {

// The remembered port; nothing when the file or the key is absent. Throws std::runtime_error,
// naming the file, when it can't be read or the port is not one.
std::optional<unsigned short> read_remembered_port(const std::filesystem::path& file);

// Writes the file whole, through a temporary file renamed over it, so a crash leaves the old
// choice or the new one. Throws std::runtime_error naming the file when it can't.
void remember_port(const std::filesystem::path& file, unsigned short port);

} // namespace quillora::shell
