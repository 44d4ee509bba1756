// The JSON API: which target is which route, and the handlers behind them.
#pragma once

#include "paths/server_state.hpp"
#include "store/cover_store.hpp"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace quillora {

using get_handler = std::string (*)(const server_state&);
using post_handler = nlohmann::ordered_json (*)(server_state&, const nlohmann::ordered_json&);

// A route that serves the files of one folder, the name being the rest of the target.
using get_file_handler = cover_file (*)(const server_state&, std::string_view name);
struct file_route {
    get_file_handler handler;
    std::string_view name;
};

// A POST route whose answer is a file to download rather than JSON.
using download_handler = std::string (*)(server_state&, const nlohmann::ordered_json&);
struct download_route {
    download_handler handler;
    std::string_view media_type;
    std::string_view file_name; // offered to save the bytes under
};

// The routes whose answer comes later: the AI relay's (see ai_relay), the cover
// downloads' (see cover_downloads) and the conflict copies' contents.
inline constexpr std::string_view relay_route = "/api/messages";
inline constexpr std::string_view covers_route = "/api/covers";
// The conflict copies' rows and texts, read for a merge (see conflict_readers).
inline constexpr std::string_view conflict_contents_route = "/api/conflicts/contents";
// The route of the change events' stream (see event_stream).
inline constexpr std::string_view events_route = "/api/events";

// The handler for a target compared exactly as received, or nullptr.
get_handler find_get_route(std::string_view target);
post_handler find_post_route(std::string_view target);
std::optional<download_route> find_download_route(std::string_view target);

// Whether a POST to `target` with `body` reads or writes the data folder in use. Choosing a
// folder (setup with a data path, opening one), looking at one, looking again for a missing
// one and the AI relay work without it.
bool needs_data_folder(std::string_view target, const nlohmann::ordered_json& body);

// The handler for a target that begins with a folder route's prefix (`/api/covers/`) and
// the rest of the target, as received, or nothing.
std::optional<file_route> find_get_file_route(std::string_view target);

} // namespace quillora
