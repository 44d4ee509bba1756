#include "http/json_text.hpp"

#include <array>
#include <cstdint>

namespace quillora {

namespace {

constexpr char hex_digits[] = "0123456789abcdef";

void append_unicode_escape(std::string& out, std::uint32_t unit) {
    const char escape[6] = {'\\',
                            'u',
                            hex_digits[(unit >> 12) & 0xF],
                            hex_digits[(unit >> 8) & 0xF],
                            hex_digits[(unit >> 4) & 0xF],
                            hex_digits[unit & 0xF]};
    out.append(escape, sizeof escape);
}

// True for the bytes that cannot be copied as they are.
constexpr std::array<bool, 256> needs_escape_table() {
    std::array<bool, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        // Flags control bytes, DEL, every byte of a multi-byte UTF-8 sequence, the quote and the
        // backslash; every other byte is copied unchanged.
        table[byte] = byte < 0x20 || byte >= 0x7F || byte == '"' || byte == '\\';
    }
    return table;
}
constexpr auto needs_escape = needs_escape_table();

// Decodes the UTF-8 sequence at `text[i]` (known to be well formed) and advances `i`.
std::uint32_t decode_code_point(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const auto continuation = [&](std::size_t k) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(text[i + k]) & 0x3F);
    };
    std::uint32_t code_point;
    // The lead byte picks the length: below 0xE0 is two bytes, below 0xF0 three, otherwise four.
    // For "é" (C3 A9) this gives (0x03 << 6) | 0x29 = 0xE9.
    if (lead < 0xE0) {
        code_point = ((lead & 0x1Fu) << 6) | continuation(1);
        i += 2;
    } else if (lead < 0xF0) {
        code_point = ((lead & 0x0Fu) << 12) | (continuation(1) << 6) | continuation(2);
        i += 3;
    } else {
        code_point = ((lead & 0x07u) << 18) | (continuation(1) << 12) | (continuation(2) << 6) |
                     continuation(3);
        i += 4;
    }
    return code_point;
}

void append_escaped_character(std::string& out, std::string_view text, std::size_t& i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    switch (byte) {
    case '"':
        out += "\\\"";
        ++i;
        return;
    case '\\':
        out += "\\\\";
        ++i;
        return;
    case '\n':
        out += "\\n";
        ++i;
        return;
    case '\r':
        out += "\\r";
        ++i;
        return;
    case '\t':
        out += "\\t";
        ++i;
        return;
    case '\b':
        out += "\\b";
        ++i;
        return;
    case '\f':
        out += "\\f";
        ++i;
        return;
    default:
        break;
    }
    if (byte < 0x80) {
        append_unicode_escape(out, byte);
        ++i;
        return;
    }
    const std::uint32_t code_point = decode_code_point(text, i);
    if (code_point < 0x10000) {
        append_unicode_escape(out, code_point);
    } else {
        const std::uint32_t offset = code_point - 0x10000;
        append_unicode_escape(out, 0xD800 + (offset >> 10));
        append_unicode_escape(out, 0xDC00 + (offset & 0x3FF));
    }
}

} // namespace

void append_json_string(std::string& out, std::string_view utf8) {
    out += '"';
    std::size_t i = 0;
    // Each pass appends the longest run of plain bytes in one call, then escapes the single
    // character that stopped it, which advances `i` by one to four bytes.
    while (i < utf8.size()) {
        std::size_t run = i;
        while (run < utf8.size() && !needs_escape[static_cast<unsigned char>(utf8[run])]) {
            ++run;
        }
        out.append(utf8.data() + i, run - i);
        i = run;
        if (i < utf8.size()) {
            append_escaped_character(out, utf8, i);
        }
    }
    out += '"';
}

// Objects and arrays are written here rather than by dump so that their strings go through the
// ASCII escaper and the separators carry spaces.
void append_json_text(std::string& out, const nlohmann::ordered_json& value) {
    if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            if (!first) {
                out += ", ";
            }
            first = false;
            append_json_string(out, key);
            out += ": ";
            append_json_text(out, member);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const auto& element : value) {
            if (!first) {
                out += ", ";
            }
            first = false;
            append_json_text(out, element);
        }
        out += ']';
    } else if (value.is_string()) {
        append_json_string(out, value.get_ref<const std::string&>());
    } else {
        // Numbers, booleans and null are left to the library's own text, which is ASCII already.
        out += value.dump();
    }
}

std::string to_json_text(const nlohmann::ordered_json& value) {
    std::string out;
    append_json_text(out, value);
    return out;
}

} // namespace quillora
