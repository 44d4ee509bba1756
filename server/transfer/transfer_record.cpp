/*
 * Keeps the transfer record as a JSON file in the platform's support folder, and guards transfers
 * with a lock on that folder. save_transfer_record writes every field, with paths as lists of
 * strings. load_transfer_record reads the file back and turns any JSON error into a runtime_error.
 * remove_transfer_record deletes it. transfer_lock holds an exclusive, non-blocking flock on the
 * record's folder for as long as the object lives, and held_ records whether the lock was won.
 */
#include "transfer/transfer_record.hpp"

#include "paths/platform_paths.hpp"
#include "store/file_io.hpp"

#include <cerrno>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace quillora {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// A journal of a few hundred thousand files still fits.
constexpr std::size_t record_size_limit = 256 * 1024 * 1024;

json path_list(const std::vector<fs::path>& paths) {
    json list = json::array();
    for (const fs::path& path : paths) {
        list.push_back(path.string());
    }
    return list;
}

// The reverse of path_list. A member that is not a string throws json::exception, which
// load_transfer_record reports with the file's path.
std::vector<fs::path> paths_in(const json& list) {
    std::vector<fs::path> paths;
    for (const json& path : list) {
        paths.emplace_back(path.get<std::string>());
    }
    return paths;
}

} // namespace

void save_transfer_record(const transfer_record& record) {
    // The stage is written as "copied" or "copying". Loading reads anything but "copied" as
    // copying, so an unexpected stage leads the next start to take the copy back.
    const json text{{"mode", record.move ? "move" : "copy"},
                    {"from", record.from.string()},
                    {"to", record.to.string()},
                    {"dataPath", record.data_path},
                    {"userName", record.user_name},
                    {"stage", record.stage == transfer_stage::copied ? "copied" : "copying"},
                    {"folders", path_list(record.listing.folders)},
                    {"files", path_list(record.listing.files)},
                    {"links", path_list(record.listing.links)},
                    {"toMake", path_list(record.to_make)}};
    // The folder is created because it may not exist yet at the first transfer. A failure throws
    // filesystem_error, which callers catch as std::exception.
    const fs::path file = platform::transfer_record_file();
    fs::create_directories(file.parent_path());
    replace_file_atomically(file, text.dump(), fs::perms::owner_read | fs::perms::owner_write);
}

bool transfer_record_left() {
    std::error_code ec;
    // symlink_status is used so that a dangling link at the record's place still counts as a
    // record left.
    return fs::exists(fs::symlink_status(platform::transfer_record_file(), ec));
}

std::optional<transfer_record> load_transfer_record() {
    const fs::path file = platform::transfer_record_file();
    if (!transfer_record_left()) {
        return std::nullopt;
    }
    try {
        // Malformed JSON and missing or mistyped members all throw json::exception, caught below
        // and rethrown as runtime_error.
        const json text = json::parse(read_whole_file(file, record_size_limit));
        transfer_record record;
        record.move = text.at("mode").get<std::string>() == "move";
        record.from = text.at("from").get<std::string>();
        record.to = text.at("to").get<std::string>();
        record.data_path = text.at("dataPath").get<std::string>();
        record.user_name = text.at("userName").get<std::string>();
        record.stage = text.at("stage").get<std::string>() == "copied" ? transfer_stage::copied
                                                                       : transfer_stage::copying;
        record.listing.folders = paths_in(text.at("folders"));
        record.listing.files = paths_in(text.at("files"));
        record.listing.links = paths_in(text.at("links"));
        record.to_make = paths_in(text.at("toMake"));
        // Only from and to must be non-empty; dataPath and userName may be empty.
        if (record.from.empty() || record.to.empty()) {
            throw std::runtime_error("the transfer record " + file.string() + " names no folder");
        }
        return record;
    } catch (const json::exception& error) {
        throw std::runtime_error("the transfer record " + file.string() +
                                 " can't be read: " + error.what());
    }
}

void remove_transfer_record() {
    const fs::path file = platform::transfer_record_file();
    std::error_code ec;
    // The error-code form is used because a record already gone is no error: remove then returns
    // false without setting ec. Any other failure throws.
    fs::remove(file, ec);
    if (ec) {
        throw std::runtime_error("cannot remove " + file.string() + ": " + ec.message());
    }
}

transfer_lock::transfer_lock() {
    // The record's folder itself is locked: no file of its own to leave behind.
    const fs::path folder = platform::transfer_record_file().parent_path();
    // The folder is created first, so the lock works before any record has been saved.
    fs::create_directories(folder);
    descriptor_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor_ < 0) {
        throw std::runtime_error("cannot open " + folder.string() + ": " +
                                 std::generic_category().message(errno));
    }
    // LOCK_NB makes a second lock fail at once instead of waiting. flock locks belong to the open
    // descriptor, so two transfer_lock objects in one process also exclude each other.
    held_ = ::flock(descriptor_, LOCK_EX | LOCK_NB) == 0;
}

// Closing the descriptor releases the flock. A constructor that failed to open threw before an
// object existed, so descriptor_ is valid here.
transfer_lock::~transfer_lock() {
    ::close(descriptor_);
}

} // namespace quillora
