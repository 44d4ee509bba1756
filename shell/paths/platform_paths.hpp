// The only place that spells the shell's platform paths: the log folder, the support folder and
// the resource folder (which holds the page folder `frontend`).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quillora::shell {

// Looks up an environment variable; absent and empty values are both nullopt.
using environment_lookup = std::function<std::optional<std::string>(const char* name)>;

std::optional<std::string> process_environment(const char* name);

// ${XDG_STATE_HOME:-~/.local/state}/com.quillora.mediajournal
std::filesystem::path log_folder(const environment_lookup& environment = process_environment);

// Quillora.log inside `folder`.
std::filesystem::path log_file_in(const std::filesystem::path& folder);

// ${XDG_CONFIG_HOME:-~/.config}/com.quillora.mediajournal, the folder the data server keeps
// its bootstrap file in.
std::filesystem::path support_folder(const environment_lookup& environment = process_environment);

// window-state.ini inside `folder`: the window's size, position and maximised state.
std::filesystem::path window_state_file_in(const std::filesystem::path& folder);

// shell-settings.ini inside `folder`: the shell's own choices, such as the data server's port.
std::filesystem::path shell_settings_file_in(const std::filesystem::path& folder);

// Installed as <prefix>/bin/quillora: <prefix>/lib/quillora; otherwise (the development build
// folder) the executable's own folder.
std::filesystem::path resource_folder_of(const std::filesystem::path& executable_folder);

// The resource folder of the running executable; throws std::runtime_error when the
// executable's location can't be read.
std::filesystem::path resource_folder();

// The page folder inside a resource folder, and the data server's program inside it.
std::filesystem::path page_folder_in(const std::filesystem::path& resource_folder);
std::filesystem::path server_program_in(const std::filesystem::path& page_folder);

} // namespace quillora::shell
