// GET/POST /api/config and POST /api/setup: the user's settings and the choice of the data
// directory.
#pragma once

#include "paths/server_state.hpp"

#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace quillora {

// The settings the page manages, in the order GET /api/config reports them: these, then every
// AI provider's own (see ai_providers). The goals are numbers as text (empty: none) for the
// year GOAL_YEAR names.
inline constexpr std::array<std::string_view, 8> general_config_keys{
    "AI_PROVIDER", "TMDB_API_KEY", "OMDB_API_KEY", "DATA_PATH",
    "USER_NAME",   "BOOK_GOAL",    "MOVIE_GOAL",   "GOAL_YEAR"};
std::vector<std::string_view> config_keys();

// The managed settings as JSON text, each its stored text or the empty text.
std::string get_config(const server_state& state);

// Sets the managed keys the body names and always rewrites the settings file.
nlohmann::ordered_json post_config(server_state& state, const nlohmann::ordered_json& body);

// Records the user's name and, when `dataPath` is given, opens that data directory as
// open_data_folder does.
nlohmann::ordered_json post_setup(server_state& state, const nlohmann::ordered_json& body);

// Creates `folder` with its missing parents. Throws std::runtime_error naming it when it can't.
void create_folder(const std::filesystem::path& folder);

// The folder a data path from the page names: trimmed, `~` expanded, in normal form; empty
// for a blank path. Throws std::runtime_error for a path that can't be kept as a setting.
std::string data_folder_named(const std::string& data_path);

// The body's `userName`, empty when absent. Throws std::runtime_error for a name that can't be
// kept as a setting.
std::string user_name_in(const nlohmann::ordered_json& body);

// Remembers the data directory exactly as the user gave it (`~` and all) in the bootstrap
// file, for the next start. Throws std::runtime_error naming the file when it can't.
void remember_data_path(const std::string& data_path);

// Gives the data directory in use the tables and logs folder it lacks, and records
// `user_name` (unless empty) and the folder in its settings.
void prepare_data_folder(const server_state& state, const std::string& user_name);

// Makes `folder` the data directory: creates it, switches to it, remembers `data_path` and
// prepares it (above). Throws std::runtime_error naming the folder or file that failed; a
// failure after the switch leaves the server on the new folder.
void open_data_folder(server_state& state, const std::string& data_path,
                      const std::filesystem::path& folder, const std::string& user_name);

} // namespace quillora
