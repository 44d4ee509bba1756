// GET/POST /api/snapshots and POST /api/snapshots/restore: the journal's snapshots, taken
// before an import and put back to undo it.
#pragma once

#include "paths/server_state.hpp"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace quillora {

// Every snapshot, newest first: its name and how many books, films and logs it holds. The
// list goes on without a snapshot that can't be counted; `left_out` says which and why.
std::string get_snapshots(const server_state& state, std::vector<std::string>& left_out);

// Takes a snapshot of the journal: {"name": ...}.
nlohmann::ordered_json post_snapshot(server_state& state, const nlohmann::ordered_json& body);

// Puts the snapshot the body's `name` names back, after a snapshot of the journal as it was:
// {"success": true, "snapshot": <that snapshot's name>}. Refused (400) for a name not of the
// snapshot form, (404) for a snapshot that is not there.
nlohmann::ordered_json post_restore(server_state& state, const nlohmann::ordered_json& body);

} // namespace quillora
