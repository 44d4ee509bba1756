// The files this server put in place or took away itself, so that a watcher of the data
// folder tells them from changes made by anyone else. A file is known by where it lies and by
// its device and inode: a later replacement by another program has another inode, however
// soon it comes, so no time window is needed.
#pragma once

#include <cstddef>
#include <filesystem>
#include <sys/types.h>

namespace quillora::own_writes {

struct file_identity {
    dev_t device;
    ino_t inode;
    bool operator==(const file_identity&) const = default;
};

// The most placements (and, apart, removals) remembered; the oldest go first. Far more than
// one request writes into the watched places, so only records the watcher has long had time
// for are dropped, and a dropped one makes at worst a change event for the server's own write.
inline constexpr std::size_t record_capacity = 32768;

// The file now at `placed` is the one with `identity`, put there by this server.
void record_placed(const std::filesystem::path& placed, file_identity identity);

// This server is about to remove `file` or move it away.
void record_removal(const std::filesystem::path& file);
// The removal recorded for `file` did not happen after all.
void forget_removal(const std::filesystem::path& file);

// Whether the file now at `path` is the one this server put there last. A record that no
// longer matches is dropped: the file was replaced by someone else since.
bool is_own_placement(const std::filesystem::path& path);

// Whether `path` went away through this server; the record is used up by the answer.
bool take_own_removal(const std::filesystem::path& path);

// How many placements and removals are remembered.
std::size_t records_held();

// Drops every record, e.g. when another folder becomes the data folder.
void forget_all();

} // namespace quillora::own_writes
