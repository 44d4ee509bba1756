// GET /api/conflicts: the sync tool's conflict copies of the tables (at the top of the data
// folder) and of the logs (below logs/), each beside the file it is a version of.
#pragma once

#include "paths/server_state.hpp"

#include <string>

namespace quillora {

// The answer's JSON text: {"tables": [...], "logs": [...]}, each list ordered by file name.
// A table copy's rows are read as GET /api/books reads them, a log copy's text as GET
// /api/logs does; a copy that can't be read is listed with an "error" instead. Throws when
// the data folder can't be listed.
std::string get_conflicts(const server_state& state);

} // namespace quillora
