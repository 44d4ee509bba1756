// Turns a request into an outcome: the route table of the data server.
#pragma once

#include "app/server_state.hpp"
#include "http/answer.hpp"

#include <string_view>

namespace quillora {

class request_router {
public:
    explicit request_router(server_state& state) : state_(state) {}

    // Decides on a request whose header has arrived. POSTs to API routes need their body
    // first; every other request is answered (or dropped) from the header alone.
    outcome on_header(const request_header& request);

    // Handles a POST to an API route once its body has arrived.
    outcome on_body(const request_header& request, std::string_view body);

    std::string origin() const { return state_.origin(); }

private:
    server_state& state_;
};

} // namespace quillora
