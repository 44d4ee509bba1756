#include "sync/folder_watcher.hpp"

#include "store/folder_bounds.hpp"
#include "store/followed_folder.hpp"
#include "store/own_writes.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace quillora {

namespace fs = std::filesystem;
namespace asio = boost::asio;

namespace {

constexpr std::uint32_t watch_mask = IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                                     IN_DELETE | IN_ONLYDIR | IN_DONT_FOLLOW | IN_EXCL_UNLINK;

int open_inotify() {
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        throw std::runtime_error(std::string("cannot watch the data folder: inotify: ") +
                                 std::strerror(errno));
    }
    return fd;
}

// Whether the change to `file` is this server's own. The server puts files in place by a
// rename and removes or moves them away; it never writes a data file where it lies, so a
// file written in place is always someone else's change.
bool is_own_change(const fs::path& file, std::uint32_t mask) {
    if (mask & (IN_MOVED_TO | IN_CREATE)) {
        return own_writes::is_own_placement(file);
    }
    if (mask & (IN_MOVED_FROM | IN_DELETE)) {
        return own_writes::take_own_removal(file);
    }
    return false;
}

bool lies_at_or_below(const fs::path& path, const fs::path& folder) {
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first ==
           folder.end();
}

} // namespace

folder_watcher::folder_watcher(asio::any_io_executor executor,
                               std::function<void(change_parts)> report)
    : inotify_(executor), gathering_(executor), report_(std::move(report)) {}

void folder_watcher::watch(const fs::path& data_dir) {
    // Opened with the first folder, so that a system out of inotify instances costs the
    // events alone, not the server.
    if (!inotify_.is_open()) {
        inotify_.assign(open_inotify());
        read_events();
    }
    for (const auto& [descriptor, folder] : folders_) {
        ::inotify_rm_watch(inotify_.native_handle(), descriptor);
    }
    folders_.clear();
    pending_ = 0;
    root_ = fs::canonical(data_dir);
    add_watch(root_, watched_place::top);
    // logs/ may lead elsewhere through a link, e.g. to a folder another tool syncs.
    logs_root_ = followed_folder(root_, "logs").value_or(fs::path());
    if (!logs_root_.empty()) {
        add_watch(logs_root_, watched_place::logs);
        watch_tree(logs_root_);
    }
}

void folder_watcher::add_watch(const fs::path& folder, watched_place place) {
    const int descriptor =
        ::inotify_add_watch(inotify_.native_handle(), folder.c_str(), watch_mask);
    if (descriptor < 0) {
        throw std::runtime_error("cannot watch " + folder.string() + ": " + std::strerror(errno));
    }
    folders_[descriptor] = {folder, place};
}

change_parts folder_watcher::watch_tree(const fs::path& folder) {
    // Bounded like the log listing, counted from the logs folder: what the listing leaves out
    // needs no watch, and thousands of nested folders cost no more than the bounds allow.
    bounded_descent descent(log_folder_bounds, folders_.size() - 1, level_of(folder));
    change_parts parts = 0;
    std::error_code ec;
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied,
                                          ec);
    for (; !ec && walk != fs::recursive_directory_iterator(); walk.increment(ec)) {
        const std::string name = walk->path().filename().string();
        if (walk->is_symlink(ec)) {
            continue;
        }
        if (walk->is_directory(ec)) {
            if (is_watched_folder(watched_place::logs, name)) {
                descent.keep_within(walk);
                if (walk.recursion_pending()) {
                    add_watch(walk->path(), watched_place::logs);
                }
            } else {
                walk.disable_recursion_pending();
            }
        } else if (const change_parts touched = parts_of_file(watched_place::logs, name);
                   touched && !own_writes::is_own_placement(walk->path())) {
            parts |= touched;
        }
    }
    if (descent.left_out()) {
        std::fprintf(stderr, "quillora-server: %s\n",
                     descent.left_out_text(folder, "not watched").c_str());
    }
    return parts;
}

std::size_t folder_watcher::level_of(const fs::path& folder) const {
    return static_cast<std::size_t>(std::distance(folder.begin(), folder.end()) -
                                    std::distance(logs_root_.begin(), logs_root_.end()));
}

bool folder_watcher::watch_new_folder(const fs::path& folder) {
    if (folder.parent_path() == root_) { // logs/ itself, made after the watch began
        logs_root_ = followed_folder(root_, "logs").value_or(fs::path());
        if (logs_root_.empty()) {
            return false;
        }
        add_watch(logs_root_, watched_place::logs);
        return true;
    }
    bounded_descent descent(log_folder_bounds, folders_.size() - 1);
    if (!descent.enter(level_of(folder))) {
        std::fprintf(stderr, "quillora-server: %s\n",
                     descent.left_out_text(folder.parent_path(), "not watched").c_str());
        return false;
    }
    add_watch(folder, watched_place::logs);
    return true;
}

void folder_watcher::forget_tree(const fs::path& folder) {
    std::erase_if(folders_, [&](const auto& each) {
        if (!lies_at_or_below(each.second.path, folder)) {
            return false;
        }
        ::inotify_rm_watch(inotify_.native_handle(), each.first);
        return true;
    });
}

void folder_watcher::read_events() {
    inotify_.async_read_some(asio::buffer(buffer_), [this](const boost::system::error_code& ec,
                                                           std::size_t size) {
        if (ec) {
            if (ec != asio::error::operation_aborted) {
                std::fprintf(stderr, "quillora-server: the data folder is no longer watched: %s\n",
                             ec.message().c_str());
            }
            return;
        }
        for (std::size_t at = 0; at + sizeof(inotify_event) <= size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer_.data() + at);
            on_event(*event);
            at += sizeof(inotify_event) + event->len;
        }
        read_events();
    });
}

void folder_watcher::on_event(const inotify_event& event) {
    try {
        on_event_in_folder(event);
    } catch (const std::exception& error) {
        // A folder that can't be watched costs its own changes only.
        std::fprintf(stderr, "quillora-server: %s\n", error.what());
    }
}

void folder_watcher::on_event_in_folder(const inotify_event& event) {
    if (event.mask & IN_Q_OVERFLOW) {
        // Changes were lost: everything may have changed, and folders may have come.
        if (!root_.empty()) {
            watch(root_);
        }
        note(every_part);
        return;
    }
    const auto found = folders_.find(event.wd);
    if (found == folders_.end()) {
        return; // a folder watched before, e.g. of the data folder used before
    }
    if (event.mask & IN_IGNORED) {
        folders_.erase(found);
        return;
    }
    if (event.len == 0) {
        return;
    }
    const watched_place place = found->second.place;
    const fs::path path = found->second.path / event.name;
    if (event.mask & IN_ISDIR) {
        if (is_watched_folder(place, event.name)) {
            on_folder_event(path, event.mask);
        }
    } else if (const change_parts parts = parts_of_file(place, event.name);
               parts && !is_own_change(path, event.mask)) {
        note(parts);
    }
}

void folder_watcher::on_folder_event(const fs::path& folder, std::uint32_t mask) {
    if (mask & (IN_CREATE | IN_MOVED_TO)) {
        // A folder moved in brings its logs; one just made may already hold some.
        if (!watch_new_folder(folder)) {
            return;
        }
        note(watch_tree(folder) | ((mask & IN_MOVED_TO) ? logs_part : 0));
    } else if (mask & IN_MOVED_FROM) {
        forget_tree(folder);
        note(logs_part);
    }
    // A folder deleted was emptied first: its files' removals were reported already.
}

void folder_watcher::note(change_parts parts) {
    if (parts == 0) {
        return;
    }
    const bool gathering = pending_ != 0;
    pending_ |= parts;
    if (gathering) {
        return;
    }
    gathering_.expires_after(gathering_time);
    gathering_.async_wait([this](const boost::system::error_code& ec) {
        if (ec || pending_ == 0) {
            return;
        }
        report_(std::exchange(pending_, 0));
    });
}

} // namespace quillora
