/*
 * Reads and writes the one remembered port, in the [server] group of the shell settings key file,
 * through the key_file helpers. Reading tells a missing file or key apart from a bad one: the
 * first gives nothing, the second throws.
 */
#include "app/shell_settings.hpp"

#include "files/key_file.hpp"

#include <stdexcept>
#include <string>

namespace quillora::shell {

namespace fs = std::filesystem;

namespace {

constexpr const char* holds = "the shell settings";
constexpr const char* group = "server";
constexpr const char* port_key = "port";

} // namespace

std::optional<unsigned short> read_remembered_port(const fs::path& file) {
    const std::optional<key_file_handle> keys = load_key_file(file, holds);
    // A missing file or key yields nothing, so the caller falls back to the default port.
    if (!keys || !g_key_file_has_key(keys->get(), group, port_key, nullptr)) {
        return std::nullopt;
    }
    GError* error = nullptr;
    const gint64 port = g_key_file_get_int64(keys->get(), group, port_key, &error);
    if (error != nullptr) {
        throw_key_file_error(file, "read", "the port in", error);
    }
    // Read as a 64-bit number so that values such as 70000 or -1 are refused here rather than
    // wrapped by the cast below.
    if (port < 1 || port > 65535) {
        throw std::runtime_error("the port " + std::to_string(port) + " in " + file.string() +
                                 " is not between 1 and 65535");
    }
    return static_cast<unsigned short>(port);
}

void remember_port(const fs::path& file, unsigned short port) {
    const key_file_handle keys(g_key_file_new(), g_key_file_free);
    // Other choices the file may hold are kept.
    g_key_file_load_from_file(keys.get(), file.c_str(), G_KEY_FILE_KEEP_COMMENTS, nullptr);
    g_key_file_set_integer(keys.get(), group, port_key, port);
    save_key_file(keys.get(), file, holds);
}

} // namespace quillora::shell
