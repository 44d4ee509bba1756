// Turns a request into an outcome: the route table of the data server.
#pragma once

#include "http/answer.hpp"
#include "http/page_files.hpp"
#include "paths/server_state.hpp"
#include "relay/ai_relay.hpp"
#include "relay/cover_download.hpp"
#include "sync/journal_sync.hpp"

#include <functional>
#include <string_view>

namespace quillora {

class request_router {
public:
    request_router(server_state& state, ai_relay& relay, cover_downloads& covers,
                   journal_sync& sync)
        : state_(state), relay_(relay), covers_(covers), sync_(sync), pages_(state.web_root) {}

    // Decides on a request whose header has arrived. POSTs to API routes need their body
    // first; every other request is answered (or dropped) from the header alone.
    outcome on_header(const request_header& request);

    // Handles a POST to an API route once its body has arrived. `done` gets the outcome:
    // at once, or later on the server's thread for a request relayed to an AI provider, a
    // cover to download or the conflict copies' contents to read.
    void on_body(const request_header& request, std::string_view body,
                 std::function<void(outcome)> done);

    std::string origin() const { return state_.origin(); }

    // The changes an event stream passes on.
    change_feed& changes() { return sync_.changes(); }

private:
    server_state& state_;
    ai_relay& relay_;
    cover_downloads& covers_;
    journal_sync& sync_;
    page_files pages_;
};

} // namespace quillora
