#include "supervisor/main_loop_timer.hpp"

#include <utility>

namespace quillora::shell {

void main_loop_timer::after(std::chrono::milliseconds pause, std::function<void()> next) {
    cancel();
    next_ = std::move(next);
    source_ = g_timeout_source_new(static_cast<guint>(pause.count()));
    g_source_set_callback(source_, fire, this, nullptr);
    g_source_attach(source_, g_main_context_get_thread_default());
}

void main_loop_timer::cancel() {
    if (source_ != nullptr) {
        g_source_destroy(source_);
        g_source_unref(source_);
        source_ = nullptr;
    }
    next_ = nullptr;
}

gboolean main_loop_timer::fire(gpointer self) {
    auto* timer = static_cast<main_loop_timer*>(self);
    // The callback may schedule the next one, so the timer is free before it runs.
    g_source_unref(std::exchange(timer->source_, nullptr));
    std::exchange(timer->next_, nullptr)();
    return G_SOURCE_REMOVE;
}

} // namespace quillora::shell
