// Every platform-specific path of the data server, so the rest of the code spells none.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quillora::platform {

// The user's home folder: $HOME, else the password database's entry.
std::filesystem::path home_folder();

// The home folder of the named user, or nothing when there is no such user.
std::optional<std::filesystem::path> home_folder_of(const std::string& user);

// ${XDG_CONFIG_HOME:-~/.config}/com.quillora.mediajournal: holds the bootstrap file.
std::filesystem::path support_folder();

// The bootstrap file `config` in the support folder.
std::filesystem::path bootstrap_file();

// The record of a copy or move of the data folder under way, in the support folder.
std::filesystem::path transfer_record_file();

// ${XDG_DATA_HOME:-~/.local/share}/com.quillora.mediajournal/quillora_data: the data
// directory used when the one beside the page folder can't be created.
std::filesystem::path user_data_folder();

// The folder that holds this program's own executable.
std::filesystem::path executable_folder();

} // namespace quillora::platform
