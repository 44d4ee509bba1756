// One pending callback on the GLib main loop, removed when the timer is cancelled or goes
// away, so nothing runs after its owner has ended.
#pragma once

#include <chrono>
#include <functional>
#include <glib.h>

namespace quillora::shell {

class main_loop_timer {
public:
    main_loop_timer() = default;
    main_loop_timer(const main_loop_timer&) = delete;
    main_loop_timer& operator=(const main_loop_timer&) = delete;
    ~main_loop_timer() { cancel(); }

    // Runs `next` on the thread-default main context once `pause` has passed, replacing any
    // callback still pending.
    void after(std::chrono::milliseconds pause, std::function<void()> next);
    void cancel();
    bool pending() const { return source_ != nullptr; }

private:
    static gboolean fire(gpointer self);

    GSource* source_ = nullptr;
    std::function<void()> next_;
};

} // namespace quillora::shell
