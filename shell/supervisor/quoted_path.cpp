/*
 * Renders a byte string as a double-quoted log token, decoding it as UTF-8 one sequence at a time.
 * Well-formed sequences are escaped or kept according to their code point; a byte that starts no
 * well-formed sequence becomes \xHH, and decoding resumes at the next byte.
 */
#include "supervisor/quoted_path.hpp"

#include <cstdint>
#include <cstdio>

namespace quillora::shell {

namespace {

// The length of the UTF-8 sequence at the start of `text` and its code point, or a length of 0
// when it is not well-formed.
std::pair<std::size_t, char32_t> utf8_sequence(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        return {1, lead};
    } else if ((lead & 0xE0) == 0xC0) {
        // Each lead pattern sets the sequence's length, the lead's payload bits and the smallest
        // code point that needs that length.
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        return {0, 0};
    }
    if (text.size() < length) {
        return {0, 0};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return {0, 0};
        }
        // Each continuation byte adds six bits: E2 82 AC gives 0x2 << 12 | 0x2 << 6 | 0x2C =
        // 0x20AC.
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below the minimum 0x80), values past U+10FFFF
    // and UTF-16 surrogates.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return {0, 0};
    }
    return {length, code};
}

std::string hex(unsigned value, const char* format) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

} // namespace

std::string quoted_path(std::string_view text) {
    std::string out = "\"";
    while (!text.empty()) {
        const auto [length, code] = utf8_sequence(text);
        if (length == 0) {
            // Example: a lone 0xFF byte is written as \xff.
            out += hex(static_cast<std::uint8_t>(text[0]), "\\x%02x");
            text.remove_prefix(1);
            continue;
        }
        switch (code) {
        case U'"':
            out += "\\\"";
            break;
        case U'\\':
            out += "\\\\";
            break;
        case U'\0':
            out += "\\0";
            break;
        case U'\t':
            out += "\\t";
            break;
        case U'\r':
            out += "\\r";
            break;
        case U'\n':
            out += "\\n";
            break;
        default:
            if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
                out += hex(static_cast<unsigned>(code), "\\u{%x}");
            } else {
                // The original bytes are copied, so printable non-ASCII stays as written.
                out.append(text.substr(0, length));
            }
        }
        text.remove_prefix(length);
    }
    return out + "\"";
}

} // namespace quillora::shell
