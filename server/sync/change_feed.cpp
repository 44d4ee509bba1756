#include "sync/change_feed.hpp"

#include <algorithm>

namespace quillora {

void change_feed::add(std::weak_ptr<change_listener> listener) {
    std::erase_if(listeners_, [](const auto& each) { return each.expired(); });
    listeners_.push_back(std::move(listener));
}

void change_feed::publish(change_parts parts) {
    const std::string text = change_event_text(parts);
    // A listener may close, and so leave, while it is told; the list is walked on a copy.
    const auto listeners = listeners_;
    for (const auto& each : listeners) {
        if (const auto listener = each.lock()) {
            listener->send(text);
        }
    }
    std::erase_if(listeners_, [](const auto& each) { return each.expired(); });
}

} // namespace quillora
