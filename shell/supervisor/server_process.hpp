// ServerProcess: the lock-guarded slot holding the data server's handle for the life of the
// application.
#pragma once

#include "supervisor/child_process.hpp"

#include <mutex>
#include <optional>

namespace quillora::shell {

class server_process {
public:
    // Puts the child's handle into the slot, releasing any handle it held.
    void store(child_process child);

    // Kills the child with SIGKILL (an error, as for a child already gone, is ignored),
    // releases its handle and leaves the slot empty. With the slot empty it does nothing.
    void stop();

    // Releases the handle, sending nothing, when the slot holds child `pid` (one that ended on
    // its own); false when it holds another or none.
    bool release(std::uint32_t pid);

    bool holds_child() const;

private:
    mutable std::mutex lock_;
    std::optional<child_process> child_;
};

} // namespace quillora::shell
