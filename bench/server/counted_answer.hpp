// An answer as the load loops read it: the head parsed, the body only counted, so that
// copying large answers does not weigh on the figures.
#pragma once

#include "loopback_client.hpp"

#include <cstddef>
#include <string_view>

namespace bench {

using quillora::testing::http_reply;

struct counted_answer {
    http_reply head; // status line and headers; empty when the connection closed before them
    std::size_t body_bytes = 0;
};

// Sends `request` on a new connection and reads until the server closes it.
counted_answer exchange_counted(unsigned short port, std::string_view request);

} // namespace bench
