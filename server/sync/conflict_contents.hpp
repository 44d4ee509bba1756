// POST /api/conflicts/contents: the rows and texts of every conflict copy, read for the merge
// the user opened. Reading large copies takes seconds and memory, so it is done on a thread of
// its own, one reading at a time, within a total budget, and the memory is handed back after.
#pragma once

#include "paths/server_state.hpp"
#include "relay/worker_pool.hpp"

#include <boost/asio/any_io_executor.hpp>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace quillora {

// The most bytes of copies (and, for a log, of the log beside it) read for one merge: a table
// at its size limit fits, and the rows made of it stay within a few hundred megabytes.
inline constexpr std::uintmax_t conflict_contents_budget = 64 * 1024 * 1024;

// The copies together are larger than the budget; nothing was read.
class conflict_budget_exceeded : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The answer's JSON text: {"tables": [...], "logs": [...]} as GET /api/conflicts lists them,
// a table copy with its "rows" as GET /api/books gives them, a log copy with its "content" and
// the log beside it as "current" (null when gone), as GET /api/logs gives them; "error" in
// their place for a copy that can't be read. Throws conflict_budget_exceeded before reading
// when the files to read hold more than `budget` bytes, and std::runtime_error when the data
// folder can't be listed.
std::string read_conflict_contents(const std::filesystem::path& data_dir,
                                   std::uintmax_t budget = conflict_contents_budget);

class conflict_readers {
public:
    struct result {
        bool read;        // else `text` is what failed
        bool over_budget; // the refusal was the budget's
        std::string text;
    };
    using completion = std::function<void(result)>;

    explicit conflict_readers(boost::asio::any_io_executor server_thread)
        : workers_(std::move(server_thread), 1) {}

    // Reads the copies in `data_dir` on the worker thread, then calls `done` on the server's.
    // Readings asked meanwhile wait their turn.
    void read(const std::filesystem::path& data_dir, completion done);

private:
    worker_pool workers_;
};

} // namespace quillora
