// HTTP dates (RFC 9110 section 5.6.7) for Last-Modified and If-Modified-Since.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace quillora {

// The preferred form, e.g. "Sun, 06 Nov 1994 08:49:37 GMT".
std::string format_http_date(std::time_t time);

// Accepts the preferred form and the two obsolete ones; nothing when the text is none.
std::optional<std::time_t> parse_http_date(std::string_view text);

} // namespace quillora
