// Snapshots of the journal in `<data dir>/backups/<name>/`: the two tables and the logs
// folder as they were, taken before an import so that it can be undone. A snapshot's name is
// the local time it was taken, YYYY-MM-DDTHH-MM-SS, with -2, -3, ... for another one within
// the same second. Covers are not kept: nothing that a snapshot undoes removes one.
#pragma once

#include "store/journal_inventory.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillora {

// The folder of every snapshot; never read as journal data.
std::filesystem::path backups_folder(const std::filesystem::path& data_dir);

// Whether `name` has the form of a snapshot's name.
bool is_snapshot_name(std::string_view name);

// Copies books.csv and movies.csv (those there) and every file below logs/ into a new
// snapshot and returns its name. The copy is made under a temporary name and renamed once
// whole, so a snapshot is never seen in part. Logs are taken as GET /api/logs reads them:
// one whose links lead out of the logs folder is left out. Throws std::runtime_error naming
// the file that failed; nothing of the snapshot is left then.
std::string take_snapshot(const std::filesystem::path& data_dir);

struct snapshot_summary {
    std::string name;
    journal_inventory content;
};

// Every snapshot, newest first; folders without a snapshot's name are not listed. Returns in
// `left_out` why a snapshot that can't be counted is missing, each text naming it.
std::vector<snapshot_summary> list_snapshots(const std::filesystem::path& data_dir,
                                             std::vector<std::string>& left_out);

// Why the snapshot in `snapshot` can't be restored, or nothing when it can: a snapshot
// travels with sync, and its tables or logs folder may be links to anywhere. Only what is
// the snapshot's own is read, so each must be a regular file (a folder for logs) there.
std::optional<std::string> foreign_part_of(const std::filesystem::path& snapshot);

// Puts the tables of the snapshot in `snapshot` back (a table it lacks becomes empty) and
// writes back every log it holds; logs it does not hold are left alone, as no stored log is
// ever deleted. Links inside the snapshot are not followed: returns, for each entry of its
// logs left alone (a link or other non-file), why. The restore lands whole: a kill midway is
// finished at the next start, whose notice names `before`, the snapshot of the journal as it
// was. Throws std::runtime_error naming the file that failed.
std::vector<std::string> restore_snapshot(const std::filesystem::path& data_dir,
                                          const std::filesystem::path& snapshot,
                                          const std::string& before);

} // namespace quillora
