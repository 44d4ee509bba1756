/*
 * Points the ignore file and the folder watch at the followed data folder, and passes the
 * watcher's reports on to the change feed.
 */
#include "sync/journal_sync.hpp"

#include "store/own_writes.hpp"
#include "sync/sync_ignore_file.hpp"

#include <cstdio>
#include <exception>

namespace quillora {

// feed_ is declared before watcher_, so it already exists whenever the watcher reports through
// this lambda.
journal_sync::journal_sync(boost::asio::any_io_executor executor)
    : watcher_(executor, [this](change_parts parts) { feed_.publish(parts); }),
      conflict_readers_(executor) {}

void journal_sync::follow(const std::filesystem::path& data_dir) {
    if (data_dir == followed_) {
        return;
    }
    // Recorded before trying, so a folder that failed is not retried by a later call with the same
    // path.
    followed_ = data_dir;
    own_writes::forget_all();
    try {
        write_sync_ignore_file(data_dir);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quillora-server: %s\n", error.what());
    }
    try {
        watcher_.watch(data_dir);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quillora-server: changes made elsewhere are not shown: %s\n",
                     error.what());
    }
}

} // namespace quillora
