// POST /api/data-folder/inspect and /api/data-folder/switch: what another folder holds, and
// the move of the journal there (or a copy, or opening the journal it holds).
#pragma once

#include "paths/server_state.hpp"

#include <nlohmann/json.hpp>

namespace quillora {

// What the folder the body's `path` names holds: {"path", "exists", "books", "movies",
// "logs", "covers", "settings", "journal"}. Never creates anything.
nlohmann::ordered_json post_inspect(server_state& state, const nlohmann::ordered_json& body);

// Makes the folder the body's `path` names the data directory, by the body's `mode`:
// "open" uses the journal there (as /api/setup does); "copy" copies every file of the
// journal there first and checks each copy; "move" also removes the old files once the new
// folder is in use. Answers {"success": true, "dataPath", "oldPath", "files"}. A copy or a
// move is refused (409) when the folder holds a journal already or lies inside the current
// one or around it; until the switch, a failure leaves the current journal in use and the
// folder as it was.
nlohmann::ordered_json post_switch(server_state& state, const nlohmann::ordered_json& body);

} // namespace quillora
