// The journal in a synchronised folder: the data folder watched, its changes passed on to the
// page's event streams, and the sync tool kept from the server's writes in progress.
#pragma once

#include "sync/change_feed.hpp"
#include "sync/conflict_contents.hpp"
#include "sync/folder_watcher.hpp"

#include <boost/asio/any_io_executor.hpp>
#include <filesystem>

namespace quillora {

class journal_sync {
public:
    explicit journal_sync(boost::asio::any_io_executor executor);

    change_feed& changes() { return feed_; }
    // Reads the conflict copies' contents for a merge, away from the server's thread.
    conflict_readers& conflict_copies() { return conflict_readers_; }

    // Makes `data_dir` the folder watched unless it is already: writes its `.stignore` when
    // missing, drops the records of the server's own writes elsewhere, and moves the watches.
    // A failure is told on standard error, never thrown: a journal that can't be watched is
    // still served.
    void follow(const std::filesystem::path& data_dir);

private:
    change_feed feed_;
    folder_watcher watcher_;
    conflict_readers conflict_readers_;
    std::filesystem::path followed_;
};

} // namespace quillora
