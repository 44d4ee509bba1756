// GET /api/conflicts: the sync tool's conflict copies of the tables (at the top of the data
// folder) and of the logs (below logs/), each beside the file it is a version of. Only names,
// sizes and times: a copy's contents are read when the user merges (conflict_contents).
#pragma once

#include "paths/server_state.hpp"
#include "store/entry_fields.hpp"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace quillora {

struct table_conflict_copy {
    const table_kind* kind;
    std::filesystem::path copy;
    std::filesystem::path original;
};

struct log_conflict_copy {
    std::filesystem::path copy;
    std::filesystem::path original;
};

struct conflict_copies_found {
    std::vector<table_conflict_copy> tables;
    std::vector<log_conflict_copy> logs;
    // The logs folder with links resolved: a log copy is read only where it lies inside.
    std::filesystem::path real_logs_root;
};

// The conflict copies in `data_dir`, each list ordered by file name. Throws when the data
// folder or its logs can't be listed.
conflict_copies_found find_conflict_copies(const std::filesystem::path& data_dir);

// A table copy's members before its rows: table, file, size, modified, currentModified.
nlohmann::ordered_json describe_table_copy(const table_conflict_copy& found);
// A log copy's members before its texts: path, file, size, modified, currentModified.
nlohmann::ordered_json describe_log_copy(const log_conflict_copy& found,
                                         const std::filesystem::path& data_dir);

// The answer's JSON text: {"tables": [...], "logs": [...]}, each copy described as above.
std::string get_conflicts(const server_state& state);

} // namespace quillora
