// GET/POST /api/config and POST /api/setup: the user's settings and the choice of the data
// directory.
#pragma once

#include "paths/server_state.hpp"

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace quillora {

// The settings the page manages, in the order GET /api/config reports them.
// The goals are numbers as text (empty: none) for the year GOAL_YEAR names.
inline constexpr std::array<std::string_view, 10> config_keys{
    "ANTHROPIC_API_KEY", "TMDB_API_KEY", "OMDB_API_KEY", "GEMINI_API_KEY", "AI_PROVIDER",
    "DATA_PATH",         "USER_NAME",    "BOOK_GOAL",    "MOVIE_GOAL",     "GOAL_YEAR"};

// The managed settings as JSON text, each its stored text or the empty text.
std::string get_config(const server_state& state);

// Sets the managed keys the body names and always rewrites the settings file.
nlohmann::ordered_json post_config(server_state& state, const nlohmann::ordered_json& body);

// Records the user's name and, when `dataPath` is given, creates, prepares and switches to
// that data directory and remembers it in the bootstrap file.
nlohmann::ordered_json post_setup(server_state& state, const nlohmann::ordered_json& body);

} // namespace quillora
