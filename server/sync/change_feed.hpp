// The open event streams, each told of every change the data folder's watcher reports.
#pragma once

#include "sync/change_parts.hpp"

#include <memory>
#include <string>
#include <vector>

namespace quillora {

class change_listener {
public:
    virtual ~change_listener() = default;
    // Takes the text of one event to pass on.
    virtual void send(const std::string& event_text) = 0;
};

class change_feed {
public:
    // A listener stays until it goes away; the feed never keeps it alive.
    void add(std::weak_ptr<change_listener> listener);
    void publish(change_parts parts);

private:
    std::vector<std::weak_ptr<change_listener>> listeners_;
};

} // namespace quillora
