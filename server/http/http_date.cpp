/*
 * Converts between time_t values and the textual HTTP date forms. Formatting always writes the GMT
 * fixdate form. Parsing tries three patterns in turn and returns the first that consumes the whole
 * text, read as UTC, or nothing when none fits.
 */
#include "http/http_date.hpp"

#include <array>
#include <cstring>

namespace quillora {

std::string format_http_date(std::time_t time) {
    std::tm utc{};
    ::gmtime_r(&time, &utc);
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
    return std::string(text, length);
}

std::optional<std::time_t> parse_http_date(std::string_view text) {
    static constexpr std::array formats = {
        "%a, %d %b %Y %H:%M:%S GMT", // IMF-fixdate
        "%A, %d-%b-%y %H:%M:%S GMT", // RFC 850
        "%a %b %d %H:%M:%S %Y",      // asctime
    };
    // strptime needs a null-terminated string, which a string_view does not promise.
    const std::string copy(text);
    for (const char* format : formats) {
        std::tm utc{};
        const char* end = ::strptime(copy.c_str(), format, &utc);
        // A match must use up the entire text, so trailing junk after a valid date rejects that
        // format and the next one is tried.
        if (end != nullptr && *end == '\0') {
            // timegm reads the broken-down fields as UTC, matching the GMT the formats require.
            return ::timegm(&utc);
        }
    }
    return std::nullopt;
}

} // namespace quillora
