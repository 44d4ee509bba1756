/*
 * Each method takes the mutex before it touches the optional handle, so a stop and an end's
 * release never act on the slot at the same time.
 */
#include "supervisor/server_process.hpp"

namespace quillora::shell {

void server_process::store(child_process child) {
    const std::lock_guard guard(lock_);
    // Releases the old handle before the new one is moved in.
    child_.reset();
    child_.emplace(std::move(child));
}

void server_process::stop() {
    const std::lock_guard guard(lock_);
    if (child_) {
        child_->kill();
        child_.reset();
    }
}

bool server_process::release(std::uint32_t pid) {
    const std::lock_guard guard(lock_);
    // A pid that doesn't match means the slot holds another child, which is left alone.
    if (!child_ || child_->pid() != pid) {
        return false;
    }
    child_.reset();
    return true;
}

bool server_process::holds_child() const {
    const std::lock_guard guard(lock_);
    return child_.has_value();
}

} // namespace quillora::shell
