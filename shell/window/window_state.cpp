#include "window/window_state.hpp"

#include <algorithm>
#include <glib.h>
#include <memory>
#include <stdexcept>

namespace quillora::shell {

namespace fs = std::filesystem;

namespace {

constexpr const char* group = "window";

using key_file_handle = std::unique_ptr<GKeyFile, decltype(&g_key_file_free)>;

// Throws the GError's message, with the file it concerns, and frees the error.
[[noreturn]] void throw_error(const fs::path& file, const char* what, GError* error) {
    const std::string reason = error->message;
    g_error_free(error);
    throw std::runtime_error(std::string(what) + " " + file.string() + ": " + reason);
}

int integer_in(GKeyFile* keys, const fs::path& file, const char* key) {
    GError* error = nullptr;
    const int value = g_key_file_get_integer(keys, group, key, &error);
    if (error != nullptr) {
        throw_error(file, "cannot read the window state", error);
    }
    return value;
}

// Keeps `start` within [low, low + room - length]; `low` when the length exceeds the room.
int clamped(int start, int length, int low, int room) {
    return std::max(low, std::min(start, low + room - length));
}

} // namespace

std::optional<window_state> read_window_state(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        return std::nullopt;
    }
    const key_file_handle keys(g_key_file_new(), g_key_file_free);
    GError* error = nullptr;
    if (!g_key_file_load_from_file(keys.get(), file.c_str(), G_KEY_FILE_NONE, &error)) {
        throw_error(file, "cannot read the window state", error);
    }
    window_state state;
    state.width = integer_in(keys.get(), file, "width");
    state.height = integer_in(keys.get(), file, "height");
    if (g_key_file_has_key(keys.get(), group, "x", nullptr) ||
        g_key_file_has_key(keys.get(), group, "y", nullptr)) {
        state.position =
            window_position{integer_in(keys.get(), file, "x"), integer_in(keys.get(), file, "y")};
    }
    if (g_key_file_has_key(keys.get(), group, "maximized", nullptr)) {
        state.maximized = g_key_file_get_boolean(keys.get(), group, "maximized", &error);
        if (error != nullptr) {
            throw_error(file, "cannot read the window state", error);
        }
    }
    return state;
}

void write_window_state(const fs::path& file, const window_state& state) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        throw std::runtime_error("cannot create the folder " + file.parent_path().string() +
                                 " for the window state: " + ec.message());
    }
    const key_file_handle keys(g_key_file_new(), g_key_file_free);
    g_key_file_set_integer(keys.get(), group, "width", state.width);
    g_key_file_set_integer(keys.get(), group, "height", state.height);
    if (state.position) {
        g_key_file_set_integer(keys.get(), group, "x", state.position->x);
        g_key_file_set_integer(keys.get(), group, "y", state.position->y);
    }
    g_key_file_set_boolean(keys.get(), group, "maximized", state.maximized);
    GError* error = nullptr;
    if (!g_key_file_save_to_file(keys.get(), file.c_str(), &error)) {
        throw_error(file, "cannot write the window state", error);
    }
}

window_state fitted_to(window_state stored, const screen_area& work_area) {
    stored.width = std::max(minimum_window_width, std::min(stored.width, work_area.width));
    stored.height = std::max(minimum_window_height, std::min(stored.height, work_area.height));
    if (stored.position) {
        stored.position->x =
            clamped(stored.position->x, stored.width, work_area.x, work_area.width);
        stored.position->y =
            clamped(stored.position->y, stored.height, work_area.y, work_area.height);
    }
    return stored;
}

} // namespace quillora::shell
