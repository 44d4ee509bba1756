// The record of a copy or move of the data folder under way, kept in the support folder from
// before the first file is copied until the old folder is taken away: a server killed midway
// finds it at the next start and finishes the transfer or takes the copy back.
#pragma once

#include "store/folder_copy.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace quillora {

enum class transfer_stage {
    copying, // the copy may be partial: taken back at the next start
    copied,  // the copy is whole and checked: the switch is finished at the next start
};

struct transfer_record {
    bool move = false;
    std::filesystem::path from;
    std::filesystem::path to;
    std::string data_path; // `to` as the user gave it, for the bootstrap file
    std::string user_name;
    transfer_stage stage = transfer_stage::copying;
    folder_listing listing;                     // what is copied, relative to `from`
    std::vector<std::filesystem::path> to_make; // folders the copy makes, parents first
};

// Writes the record in place of any other, atomically. Throws std::runtime_error naming the
// file.
void save_transfer_record(const transfer_record& record);

// Whether a record is there, without reading it.
bool transfer_record_left();

// The record left in place, if any. Throws std::runtime_error naming the file when it can't
// be read or makes no sense.
std::optional<transfer_record> load_transfer_record();

// Removes the record: the transfer is over, finished or taken back.
void remove_transfer_record();

// Held by the server doing a transfer, so that another server started on the same support
// folder (on another port) never settles it as cut short. The system lets it go when its
// holder ends, killed or not.
class transfer_lock {
public:
    // Tries to take the lock (on the support folder, made when missing) without waiting.
    // Throws std::runtime_error naming the folder when it can't be opened.
    transfer_lock();
    transfer_lock(const transfer_lock&) = delete;
    transfer_lock& operator=(const transfer_lock&) = delete;
    ~transfer_lock();

    // False when another process holds it.
    bool held() const { return held_; }

private:
    int descriptor_ = -1;
    bool held_ = false;
};

} // namespace quillora
