/*
 * Splits a byte stream into lines, keeping a partial line in pending_ between feeds and cutting an
 * over-long line before a UTF-8 sequence.
 */
#include "supervisor/output_lines.hpp"

namespace quillora::shell {

namespace {

bool continues_a_character(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

std::string without_carriage_return(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return std::string(line);
}

} // namespace

std::vector<std::string> line_splitter::feed(std::string_view piece) {
    std::vector<std::string> lines;
    for (const char byte : piece) {
        if (byte == '\n') {
            // Only a line ended by \n loses a trailing \r; a piece cut for length keeps all its
            // bytes.
            lines.push_back(without_carriage_return(pending_));
            pending_.clear();
            continue;
        }
        pending_ += byte;
        if (pending_.size() > longest_) {
            std::size_t cut = longest_;
            // Example with longest 4: "ab" followed by the three bytes E2 82 AC makes five; bytes
            // 4 and 3 are continuations, so cut stops at 2 and "ab" is passed on.
            while (cut > 0 && continues_a_character(pending_[cut])) {
                --cut;
            }
            // A "character" longer than the limit is not UTF-8: cut it anywhere.
            if (cut == 0) {
                cut = longest_;
            }
            lines.push_back(pending_.substr(0, cut));
            pending_.erase(0, cut);
        }
    }
    return lines;
}

std::optional<std::string> line_splitter::finish() {
    if (pending_.empty()) {
        return std::nullopt;
    }
    std::string last = without_carriage_return(pending_);
    pending_.clear();
    return last;
}

} // namespace quillora::shell
