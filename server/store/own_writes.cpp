#include "store/own_writes.hpp"

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <tuple>

namespace quillora::own_writes {

namespace fs = std::filesystem;

namespace {

// A file's place: its folder by device and inode, and its name there. The server may reach
// the data folder through a link and the watcher by its real path; both name one folder.
struct place {
    file_identity folder;
    std::string name;
    bool operator<(const place& other) const {
        return std::tie(folder.device, folder.inode, name) <
               std::tie(other.folder.device, other.folder.inode, other.name);
    }
};

std::optional<file_identity> identity_of(const fs::path& path, bool follow_link) {
    struct stat info;
    const int found = follow_link ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    if (found != 0) {
        return std::nullopt;
    }
    return file_identity{info.st_dev, info.st_ino};
}

std::optional<place> place_of(const fs::path& path) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const auto identity = identity_of(folder, true);
    if (!identity) {
        return std::nullopt;
    }
    return place{*identity, path.filename().string()};
}

// Written on the server's thread and the worker threads alike.
std::mutex guard;
std::map<place, file_identity> placements;
std::set<place> removals;

} // namespace

void record_placed(const fs::path& placed, file_identity identity) {
    if (const auto where = place_of(placed)) {
        const std::lock_guard lock(guard);
        placements[*where] = identity;
    }
}

void record_removal(const fs::path& file) {
    if (const auto where = place_of(file)) {
        const std::lock_guard lock(guard);
        placements.erase(*where);
        removals.insert(*where);
    }
}

void forget_removal(const fs::path& file) {
    if (const auto where = place_of(file)) {
        const std::lock_guard lock(guard);
        removals.erase(*where);
    }
}

bool is_own_placement(const fs::path& path) {
    const auto where = place_of(path);
    if (!where) {
        return false;
    }
    const auto now = identity_of(path, false);
    const std::lock_guard lock(guard);
    const auto recorded = placements.find(*where);
    if (recorded == placements.end()) {
        return false;
    }
    if (now && *now == recorded->second) {
        return true;
    }
    placements.erase(recorded);
    return false;
}

bool take_own_removal(const fs::path& path) {
    const auto where = place_of(path);
    if (!where) {
        return false;
    }
    const std::lock_guard lock(guard);
    return removals.erase(*where) > 0;
}

void forget_all() {
    const std::lock_guard lock(guard);
    placements.clear();
    removals.clear();
}

} // namespace quillora::own_writes
