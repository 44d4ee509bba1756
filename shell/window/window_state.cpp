/*
 * Stores a window_state as keys of one key-file group and fits a stored state to a work area.
 * Reading requires width and height, reads x and y as a pair once either exists, and treats
 * maximized as optional. Writing always sets maximized.
 */
#include "window/window_state.hpp"

#include "files/key_file.hpp"

#include <algorithm>
#include <glib.h>
#include <memory>
#include <stdexcept>

namespace quillora::shell {

namespace fs = std::filesystem;

namespace {

constexpr const char* group = "window";

constexpr const char* holds = "the window state";

// A missing key or a non-integer value throws, through throw_key_file_error.
int integer_in(GKeyFile* keys, const fs::path& file, const char* key) {
    GError* error = nullptr;
    const int value = g_key_file_get_integer(keys, group, key, &error);
    if (error != nullptr) {
        throw_key_file_error(file, "read", holds, error);
    }
    return value;
}

// Keeps `start` within [low, low + room - length]; `low` when the length exceeds the room.
int clamped(int start, int length, int low, int room) {
    // Example: start 1900, length 900, low 0, room 1920 gives min(1900, 1020) = 1020, and start
    // -50 gives 0. When the length exceeds the room, the upper bound falls below low, so low wins.
    return std::max(low, std::min(start, low + room - length));
}

} // namespace

std::optional<window_state> read_window_state(const fs::path& file) {
    const std::optional<key_file_handle> keys = load_key_file(file, holds);
    if (!keys) {
        return std::nullopt;
    }
    GError* error = nullptr;
    window_state state;
    state.width = integer_in(keys->get(), file, "width");
    state.height = integer_in(keys->get(), file, "height");
    // Either coordinate alone makes both be read, so x without y throws instead of guessing y.
    if (g_key_file_has_key(keys->get(), group, "x", nullptr) ||
        g_key_file_has_key(keys->get(), group, "y", nullptr)) {
        state.position =
            window_position{integer_in(keys->get(), file, "x"), integer_in(keys->get(), file, "y")};
    }
    if (g_key_file_has_key(keys->get(), group, "maximized", nullptr)) {
        state.maximized = g_key_file_get_boolean(keys->get(), group, "maximized", &error);
        if (error != nullptr) {
            throw_key_file_error(file, "read", holds, error);
        }
    }
    return state;
}

void write_window_state(const fs::path& file, const window_state& state) {
    const key_file_handle keys(g_key_file_new(), g_key_file_free);
    g_key_file_set_integer(keys.get(), group, "width", state.width);
    g_key_file_set_integer(keys.get(), group, "height", state.height);
    if (state.position) {
        g_key_file_set_integer(keys.get(), group, "x", state.position->x);
        g_key_file_set_integer(keys.get(), group, "y", state.position->y);
    }
    g_key_file_set_boolean(keys.get(), group, "maximized", state.maximized);
    save_key_file(keys.get(), file, holds);
}

window_state fitted_to(window_state stored, const screen_area& work_area) {
    // The minimum beats a smaller area: on an 800-wide area a stored 1200 becomes max(900, 800) =
    // 900, and clamped then puts x at the area's left edge.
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
