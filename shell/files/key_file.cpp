/*
 * Loads and saves the shell's GKeyFile settings and turns GLib errors into std::runtime_error.
 * Loading tells a missing file (nothing) apart from one that can't be read (throws); saving
 * creates the parent folder before GLib writes the file. Every failure goes through
 * throw_key_file_error, which frees the GError it is given.
 */
#include "files/key_file.hpp"

#include <stdexcept>

namespace quillora::shell {

namespace fs = std::filesystem;

void throw_key_file_error(const fs::path& file, const std::string& verb, const std::string& holds,
                          GError* error) {
    // The message belongs to the GError, so it is copied before the error is freed.
    const std::string reason = error->message;
    g_error_free(error);
    throw std::runtime_error("cannot " + verb + " " + holds + " " + file.string() + ": " + reason);
}

std::optional<key_file_handle> load_key_file(const fs::path& file, const std::string& holds) {
    std::error_code ec;
    // With an error code, a path whose existence can't be checked counts as absent instead of
    // throwing.
    if (!fs::exists(file, ec)) {
        return std::nullopt;
    }
    key_file_handle keys(g_key_file_new(), g_key_file_free);
    GError* error = nullptr;
    if (!g_key_file_load_from_file(keys.get(), file.c_str(), G_KEY_FILE_NONE, &error)) {
        throw_key_file_error(file, "read", holds, error);
    }
    return keys;
}

void save_key_file(GKeyFile* keys, const fs::path& file, const std::string& holds) {
    std::error_code ec;
    // An existing folder is no error; only a real failure to create it sets ec.
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        throw std::runtime_error("cannot create the folder " + file.parent_path().string() +
                                 " for " + holds + ": " + ec.message());
    }
    GError* error = nullptr;
    // g_key_file_save_to_file writes a temporary file and renames it over the old one.
    if (!g_key_file_save_to_file(keys, file.c_str(), &error)) {
        throw_key_file_error(file, "write", holds, error);
    }
}

} // namespace quillora::shell
