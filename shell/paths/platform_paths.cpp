/*
 * Builds the shell's folders and files from the XDG base-directory variables, the home folder and
 * the running executable's location. The environment is read through an environment_lookup, so a
 * caller can pass a fixed table instead of the process's own, and process_environment treats an
 * empty value as unset. The page folder and the server program are then joined beneath the
 * resource folder.
 */
#include "paths/platform_paths.hpp"

#include "app/identity.hpp"

#include <cstdlib>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace quillora::shell {

namespace fs = std::filesystem;

namespace {

fs::path home_folder(const environment_lookup& environment) {
    // HOME wins when it is set and non-empty; otherwise the password database's home for the real
    // user is used, and "/" when that has none.
    if (const auto home = environment("HOME")) {
        return *home;
    }
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? fs::path(entry->pw_dir) : fs::path("/");
}

// The base folder `variable` names, or its default under the home folder. A relative value is
// invalid by the base-directory rules and is ignored.
fs::path xdg_base(const environment_lookup& environment, const char* variable,
                  const fs::path& under_home) {
    const auto value = environment(variable);
    // Example: XDG_STATE_HOME=relative/dir fails is_absolute, so the base becomes the home
    // folder's .local/state.
    return value && fs::path(*value).is_absolute() ? fs::path(*value)
                                                   : home_folder(environment) / under_home;
}

} // namespace

std::optional<std::string> process_environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return value;
}

fs::path log_folder(const environment_lookup& environment) {
    return xdg_base(environment, "XDG_STATE_HOME", fs::path(".local") / "state") / identifier;
}

fs::path support_folder(const environment_lookup& environment) {
    return xdg_base(environment, "XDG_CONFIG_HOME", ".config") / identifier;
}

fs::path window_state_file_in(const fs::path& folder) {
    return folder / "window-state.ini";
}

fs::path shell_settings_file_in(const fs::path& folder) {
    return folder / "shell-settings.ini";
}

fs::path log_file_in(const fs::path& folder) {
    return folder / (std::string(product_name) + ".log");
}

fs::path resource_folder_of(const fs::path& executable_folder) {
    // Only an executable folder named bin is tried as an installed layout: /usr/bin gives
    // /usr/lib/quillora when that folder exists.
    if (executable_folder.filename() == "bin") {
        const fs::path installed = executable_folder.parent_path() / "lib" / "quillora";
        std::error_code ec;
        if (fs::is_directory(installed, ec)) {
            return installed;
        }
    }
    return executable_folder;
}

fs::path resource_folder() {
    std::error_code ec;
    // /proc/self/exe links to the running program, so the result depends on neither the working
    // folder nor argv[0].
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        throw std::runtime_error("cannot read the executable's path from /proc/self/exe: " +
                                 ec.message());
    }
    return resource_folder_of(executable.parent_path());
}

fs::path page_folder_in(const fs::path& resource_folder) {
    return resource_folder / "frontend";
}

fs::path server_program_in(const fs::path& page_folder) {
    return page_folder / "quillora-server";
}

} // namespace quillora::shell
