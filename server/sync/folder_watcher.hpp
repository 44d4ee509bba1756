// Watches the data folder with inotify (through the io_context, no polling) and reports
// the changes other programs make, a sync tool above all, as parts of the journal. Changes
// that come together, e.g. a sync of several files, are reported once after a short quiet
// time; the server's own writes (own_writes) are never reported.
#pragma once

#include "sync/change_parts.hpp"
#include "sync/watched_names.hpp"

#include <array>
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <sys/inotify.h>

namespace quillora {

class folder_watcher {
public:
    // How long changes are gathered before they are reported together.
    static constexpr std::chrono::milliseconds gathering_time{150};

    // `report` is called on the executor's thread with the parts changed.
    folder_watcher(boost::asio::any_io_executor executor, std::function<void(change_parts)> report);
    folder_watcher(const folder_watcher&) = delete;
    folder_watcher& operator=(const folder_watcher&) = delete;

    // Watches `data_dir` and every folder below its logs/ in place of what was watched
    // before. Throws std::runtime_error naming the folder that can't be watched, or when
    // inotify can't be opened.
    void watch(const std::filesystem::path& data_dir);

private:
    struct watched_folder {
        std::filesystem::path path;
        watched_place place;
    };

    void read_events();
    void on_event(const inotify_event& event);
    void on_event_in_folder(const inotify_event& event);
    void on_folder_event(const std::filesystem::path& folder, std::uint32_t mask);
    void add_watch(const std::filesystem::path& folder, watched_place place);
    // Watches `folder` (in logs/) and every folder below it; answers the parts its files
    // touch that are not the server's own, for a folder that came with files in it.
    change_parts watch_tree(const std::filesystem::path& folder);
    // Watches a folder that came into a watched one, when it lies within the bounds of the
    // walks through logs/ (folder_bounds); says so on standard error when not.
    bool watch_new_folder(const std::filesystem::path& folder);
    // How many levels `folder` lies below the logs folder.
    std::size_t level_of(const std::filesystem::path& folder) const;
    void forget_tree(const std::filesystem::path& folder);
    void note(change_parts parts);

    boost::asio::posix::stream_descriptor inotify_;
    boost::asio::steady_timer gathering_;
    std::function<void(change_parts)> report_;
    std::filesystem::path root_;
    std::filesystem::path logs_root_; // with links resolved; empty when logs/ is not watched
    std::map<int, watched_folder> folders_;
    change_parts pending_ = 0;
    // Room for many events at once; inotify hands out whole events only.
    alignas(inotify_event) std::array<char, 64 * 1024> buffer_;
};

} // namespace quillora
