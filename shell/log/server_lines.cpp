/*
 * Recognises the server's routine request records by their tail: a closing quote, a space, three
 * digits and " -", with "] \"" somewhere before, and a status that compares below "400".
 */
#include "log/server_lines.hpp"

namespace quillora::shell {

bool is_routine_request_line(std::string_view line) {
    constexpr std::string_view ending = " -";
    // `"` and a space, three digits, then the ending.
    constexpr std::size_t status_part = 2 + 3 + ending.size();
    if (line.size() < status_part || !line.ends_with(ending) || line.find("] \"") == line.npos) {
        return false;
    }
    const std::string_view status = line.substr(line.size() - ending.size() - 3, 3);
    if (!line.substr(line.size() - status_part).starts_with("\" ")) {
        return false;
    }
    for (const char digit : status) {
        if (digit < '0' || digit > '9') {
            return false;
        }
    }
    // Three-digit strings compare as numbers do, so "399" is routine and "404" is not.
    return status < "400";
}

} // namespace quillora::shell
