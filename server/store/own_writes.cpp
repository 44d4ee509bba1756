#include "store/own_writes.hpp"

#include <list>
#include <map>
#include <mutex>
#include <optional>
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

// The latest records by place, the oldest dropped beyond `capacity`: a record is wanted only
// until the watcher has heard of its file, soon after the write, and files the watcher never
// hears of (or that others remove) would otherwise be kept for the server's whole life.
template <class Value> class recent_records {
public:
    explicit recent_records(std::size_t capacity) : capacity_(capacity) {}

    void put(const place& where, Value value) {
        if (const auto found = records_.find(where); found != records_.end()) {
            found->second.value = value;
            order_.splice(order_.end(), order_, found->second.age);
            return;
        }
        order_.push_back(where);
        records_.emplace(where, record{value, std::prev(order_.end())});
        if (records_.size() > capacity_) {
            records_.erase(order_.front());
            order_.pop_front();
        }
    }

    const Value* find(const place& where) const {
        const auto found = records_.find(where);
        return found == records_.end() ? nullptr : &found->second.value;
    }

    bool erase(const place& where) {
        const auto found = records_.find(where);
        if (found == records_.end()) {
            return false;
        }
        order_.erase(found->second.age);
        records_.erase(found);
        return true;
    }

    void clear() {
        records_.clear();
        order_.clear();
    }

    std::size_t size() const { return records_.size(); }

private:
    struct record {
        Value value;
        std::list<place>::iterator age;
    };
    std::size_t capacity_;
    std::map<place, record> records_;
    std::list<place> order_; // oldest first
};

struct no_value {};

// Written on the server's thread and the worker threads alike.
std::mutex guard;
recent_records<file_identity> placements(record_capacity);
recent_records<no_value> removals(record_capacity);

} // namespace

void record_placed(const fs::path& placed, file_identity identity) {
    if (const auto where = place_of(placed)) {
        const std::lock_guard lock(guard);
        placements.put(*where, identity);
    }
}

void record_removal(const fs::path& file) {
    if (const auto where = place_of(file)) {
        const std::lock_guard lock(guard);
        placements.erase(*where);
        removals.put(*where, no_value{});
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
    const file_identity* recorded = placements.find(*where);
    if (recorded == nullptr) {
        return false;
    }
    if (now && *now == *recorded) {
        return true;
    }
    placements.erase(*where);
    return false;
}

bool take_own_removal(const fs::path& path) {
    const auto where = place_of(path);
    if (!where) {
        return false;
    }
    const std::lock_guard lock(guard);
    return removals.erase(*where);
}

std::size_t records_held() {
    const std::lock_guard lock(guard);
    return placements.size() + removals.size();
}

void forget_all() {
    const std::lock_guard lock(guard);
    placements.clear();
    removals.clear();
}

} // namespace quillora::own_writes
