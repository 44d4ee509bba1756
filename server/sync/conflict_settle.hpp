// POST /api/conflicts/settle: conflict copies the page has merged are moved out of the
// journal into `sync-conflicts/`, never deleted, so a merge gone wrong can still be undone
// by hand.
#pragma once

#include "paths/server_state.hpp"

#include <nlohmann/json.hpp>

namespace quillora {

// The body's `files` name conflict copies relative to the data folder, at its top or below
// logs/. Each moves to `sync-conflicts/<the same path>` (folders made as needed; a name taken
// there gets `-2`, `-3` before its extension). Answers {"success": true, "moved": N}.
// Every name is checked before any file moves: refused (400) when it is not a conflict
// copy's name and place or no regular file, 404 when there is no such file.
nlohmann::ordered_json post_settle_conflicts(server_state& state,
                                             const nlohmann::ordered_json& body);

} // namespace quillora
