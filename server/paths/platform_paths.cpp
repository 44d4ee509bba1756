/*
 * Derives the server's folders from HOME, the XDG base variables and the password database, with
 * /proc giving the executable; each empty variable is treated as unset.
 */
#include "paths/platform_paths.hpp"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace quillora::platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* application_id = "com.quillora.mediajournal";

// Covers both a failed lookup, which gives a null entry, and an entry without a home field.
std::optional<fs::path> password_entry_home(const passwd* entry) {
    if (entry == nullptr || entry->pw_dir == nullptr) {
        return std::nullopt;
    }
    return fs::path(entry->pw_dir);
}

} // namespace

fs::path home_folder() {
    // An empty HOME is ignored like an unset one; without a usable password entry either, the root
    // folder is used.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    return password_entry_home(::getpwuid(::getuid())).value_or("/");
}

std::optional<fs::path> home_folder_of(const std::string& user) {
    return password_entry_home(::getpwnam(user.c_str()));
}

fs::path support_folder() {
    const char* config_home = std::getenv("XDG_CONFIG_HOME");
    const fs::path base = config_home != nullptr && *config_home != '\0'
                              ? fs::path(config_home)
                              : home_folder() / ".config";
    return base / application_id;
}

fs::path user_data_folder() {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    const fs::path base = data_home != nullptr && *data_home != '\0'
                              ? fs::path(data_home)
                              : home_folder() / ".local" / "share";
    return base / application_id / "quillora_data";
}

fs::path bootstrap_file() {
    return support_folder() / "config";
}

fs::path transfer_record_file() {
    return support_folder() / "data-folder-transfer.json";
}

fs::path executable_folder() {
    // The throwing overload is used, so a system where /proc/self/exe can't be read makes this
    // throw std::filesystem::filesystem_error.
    return fs::read_symlink("/proc/self/exe").parent_path();
}

} // namespace quillora::platform
