/*
 * Finds the offset of the first byte where text stops being well-formed UTF-8, and require_utf8
 * turns that offset into an error. find_invalid_utf8 skips ASCII in eight-byte blocks and hands
 * each non-ASCII lead byte to sequence_length. sequence_length checks the lead's range, the count
 * of continuation bytes and, for E0, ED, F0 and F4, the narrower range of the second byte.
 */
#include "text/utf8.hpp"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace quillora {

namespace {

bool is_continuation(unsigned char byte) {
    // Continuation bytes have the form 10xxxxxx, that is 0x80 to 0xBF.
    return (byte & 0xC0) == 0x80;
}

// Length of the well-formed sequence at `text[i]`, or 0 when it is ill-formed.
std::size_t sequence_length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    // The length check runs before any continuation test, so a sequence cut off at the end of the
    // text fails instead of reading past it.
    const std::size_t left = text.size() - i;
    if (lead >= 0xC2 && lead <= 0xDF) {
        return left >= 2 && is_continuation(byte(1)) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !is_continuation(byte(1)) || !is_continuation(byte(2))) {
            return 0;
        }
        if (lead == 0xE0 && byte(1) < 0xA0) {
            return 0; // overlong
        }
        if (lead == 0xED && byte(1) >= 0xA0) {
            return 0; // UTF-16 surrogate
        }
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !is_continuation(byte(1)) || !is_continuation(byte(2)) ||
            !is_continuation(byte(3))) {
            return 0;
        }
        if (lead == 0xF0 && byte(1) < 0x90) {
            return 0; // overlong
        }
        if (lead == 0xF4 && byte(1) >= 0x90) {
            return 0; // beyond U+10FFFF
        }
        return 4;
    }
    // Stray continuation bytes, C0, C1 and F5 to FF all end here as ill-formed leads.
    return 0;
}

} // namespace

std::size_t find_invalid_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Journal text is mostly ASCII: skip it eight bytes at a time.
        if (i + 8 <= text.size()) {
            std::uint64_t block;
            std::memcpy(&block, text.data() + i, 8);
            // All eight high bits clear means eight ASCII bytes. memcpy avoids an unaligned read,
            // and byte order doesn't matter because the mask tests every byte.
            if ((block & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        // A block holding any non-ASCII byte, or a tail shorter than eight bytes, is walked one
        // byte at a time, so the offending byte is reached at its own offset.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = sequence_length(text, i);
        if (length == 0) {
            // The offset is that of the lead byte. For "ab\xE0\x80\x80" it is 2, because E0
            // followed by 80 is overlong.
            return i;
        }
        i += length;
    }
    return std::string_view::npos;
}

void require_utf8(std::string_view text, std::string_view what) {
    const std::size_t at = find_invalid_utf8(text);
    if (at != std::string_view::npos) {
        throw std::runtime_error(std::string(what) + " is not valid UTF-8 (byte " +
                                 std::to_string(at) + ")");
    }
}

} // namespace quillora
