// One HTTP exchange the way the page makes it: a fresh connection per request, the answer
// read until the server closes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bench {

struct reply {
    int status = 0;             // 0 when the connection closed before a whole header
    std::string head;           // status line and header lines
    std::size_t body_bytes = 0; // everything after the blank line
    std::string body;           // only when asked for
};

// Throws std::runtime_error when the connection or a read fails.
reply exchange(unsigned short port, std::string_view request, bool keep_body);

std::string get_request(unsigned short port, std::string_view target);
// `extra_headers`: further header lines, each ending in CR LF.
std::string post_request(unsigned short port, std::string_view target, std::string_view body,
                         std::string_view extra_headers = {});

// The value of a header field of `head`, compared by name case-insensitively; "" if absent.
std::string header_value(std::string_view head, std::string_view name);

} // namespace bench
