// The per-request lines the server writes to standard error.
#pragma once

#include <string_view>

namespace quillora {

// One answered request: client address, local time, request line and status code.
void log_request(std::string_view client, std::string_view request_line, unsigned status);

// A failure, e.g. a request dropped without an answer or a refused peer.
void log_failure(std::string_view client, std::string_view what);

} // namespace quillora
