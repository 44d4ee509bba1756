// The JSON API: which target is which route, and the handlers behind them.
#pragma once

#include "paths/server_state.hpp"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace quillora {

using get_handler = std::string (*)(const server_state&);
using post_handler = nlohmann::ordered_json (*)(server_state&, const nlohmann::ordered_json&);

// The AI relay's route; its answer comes later (see ai_relay).
inline constexpr std::string_view relay_route = "/api/messages";

// The handler for a target compared exactly as received, or nullptr.
get_handler find_get_route(std::string_view target);
post_handler find_post_route(std::string_view target);

} // namespace quillora
