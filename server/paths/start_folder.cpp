/*
 * Decides the folder the server starts on and whether it may be used, without creating anything.
 * find_start_folder takes choose_data_dir's pick and judges it by its source: a saved folder only
 * by whether it exists, a command-line folder by whether it already holds a journal, and the
 * default also by whether it could be created, with the fallback taking its place otherwise.
 */
#include "paths/start_folder.hpp"

#include "paths/data_dir.hpp"
#include "store/env_file.hpp"

#include <unistd.h>

namespace quillora {

namespace fs = std::filesystem;

namespace {

bool is_there(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// A folder that is there, or whose nearest existing parent is a folder this user may write.
bool can_be_made(const fs::path& folder) {
    std::error_code ec;
    // Made absolute so parent_path ends at "/", where has_relative_path is false and the walk
    // stops. Example: for /opt/app/data with only /opt there, the walk stops at /opt, which must
    // be a folder this user may write into and enter.
    fs::path nearest = fs::absolute(folder, ec);
    if (is_there(nearest)) {
        return fs::is_directory(nearest, ec);
    }
    do {
        nearest = nearest.parent_path();
    } while (!is_there(nearest) && nearest.has_relative_path());
    return fs::is_directory(nearest, ec) && ::access(nearest.c_str(), W_OK | X_OK) == 0;
}

bool names_a_user(const fs::path& settings_file) {
    try {
        // Only a non-empty USER_NAME counts; a settings file with USER_NAME empty or absent does
        // not mark a journal.
        return !load_env(settings_file).get("USER_NAME").value_or("").empty();
    } catch (const std::exception&) {
        // Settings that can't be read are there: the folder was set up.
        return true;
    }
}

start_folder offered_unless_chosen(const fs::path& folder, bool fell_back) {
    return {folder, holds_journal(folder) ? data_folder_state::open : data_folder_state::unchosen,
            fell_back};
}

} // namespace

bool holds_journal(const fs::path& folder) {
    return is_there(folder / "books.csv") || is_there(folder / "movies.csv") ||
           is_there(folder / "logs") || names_a_user(folder / ".env");
}

start_folder find_start_folder(const std::optional<std::string>& from_command_line,
                               const std::optional<std::string>& saved, const fs::path& default_dir,
                               const fs::path& fallback) {
    const fs::path dir = choose_data_dir(from_command_line, saved, default_dir);
    if (from_command_line && !from_command_line->empty()) {
        return offered_unless_chosen(dir, false);
    }
    if (saved) {
        std::error_code ec;
        // A saved folder never reports unchosen: it is open when it is a directory and missing
        // otherwise.
        return {dir,
                fs::is_directory(dir, ec) ? data_folder_state::open : data_folder_state::missing};
    }
    if (holds_journal(dir) || can_be_made(dir)) {
        return offered_unless_chosen(dir, false);
    }
    // The fallback is not checked for whether it can be made; it is open if it already holds a
    // journal and offered otherwise.
    return offered_unless_chosen(normal_form(fallback.string()), true);
}

} // namespace quillora
