/*
 * Appends JSON text to a std::string, escaping every string so that the output holds ASCII bytes
 * only. json_sink::string reserves room for the worst case, copies plain runs found eight bytes at
 * a time, and escapes the rest one character at a time. write_value walks objects and arrays
 * itself so that their strings take the same path.
 */
#include "text/json_text.hpp"

#include "text/byte_scan.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace quillora {

namespace {

constexpr char hex_digits[] = "0123456789abcdef";

// The longest text one input byte can become: a control character as \u00XX.
constexpr std::size_t widest_escape = 6;

char* write_unicode_escape(char* at, std::uint32_t unit) {
    *at++ = '\\';
    *at++ = 'u';
    *at++ = hex_digits[(unit >> 12) & 0xF];
    *at++ = hex_digits[(unit >> 8) & 0xF];
    *at++ = hex_digits[(unit >> 4) & 0xF];
    *at++ = hex_digits[unit & 0xF];
    return at;
}

// The two-character escape of a byte, or 0 when it has none.
constexpr std::array<char, 256> short_escape_table() {
    std::array<char, 256> table{};
    table['"'] = '"';
    table['\\'] = '\\';
    table['\n'] = 'n';
    table['\r'] = 'r';
    table['\t'] = 't';
    table['\b'] = 'b';
    table['\f'] = 'f';
    return table;
}
constexpr auto short_escape = short_escape_table();

constexpr std::array<bool, 256> needs_escape_table() {
    std::array<bool, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        table[byte] = byte < 0x20 || byte >= 0x7F || byte == '"' || byte == '\\';
    }
    return table;
}
constexpr auto needs_escape = needs_escape_table();

// Decodes the well-formed UTF-8 sequence at `at` and advances it.
std::uint32_t decode_code_point(const unsigned char*& at) {
    const unsigned char lead = *at;
    const auto continuation = [&](int k) { return static_cast<std::uint32_t>(at[k] & 0x3F); };
    std::uint32_t code_point;
    // The lead byte alone picks the length: below 0xE0 two bytes, below 0xF0 three, else four;
    // e.g. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    if (lead < 0xE0) {
        code_point = ((lead & 0x1Fu) << 6) | continuation(1);
        at += 2;
    } else if (lead < 0xF0) {
        code_point = ((lead & 0x0Fu) << 12) | (continuation(1) << 6) | continuation(2);
        at += 3;
    } else {
        code_point = ((lead & 0x07u) << 18) | (continuation(1) << 12) | (continuation(2) << 6) |
                     continuation(3);
        at += 4;
    }
    return code_point;
}

// Writes the escape of the character at `from` and advances it.
char* write_escaped_character(char* at, const unsigned char*& from) {
    const unsigned char byte = *from;
    if (const char escape = short_escape[byte]; escape != 0) {
        *at++ = '\\';
        *at++ = escape;
        ++from;
        return at;
    }
    if (byte < 0x80) {
        ++from;
        return write_unicode_escape(at, byte);
    }
    const std::uint32_t code_point = decode_code_point(from);
    if (code_point < 0x10000) {
        return write_unicode_escape(at, code_point);
    }
    const std::uint32_t offset = code_point - 0x10000;
    at = write_unicode_escape(at, 0xD800 + (offset >> 10));
    return write_unicode_escape(at, 0xDC00 + (offset & 0x3FF));
}

} // namespace

char* json_sink::room(std::size_t bytes) {
    if (size_ + bytes > out_.size()) {
        // Growing to at least twice the size keeps repeated appends amortised linear; the extra
        // 4096 spares small strings a resize each.
        out_.resize(std::max(out_.size() * 2, size_ + bytes + 4096));
    }
    return out_.data() + size_;
}

void json_sink::string(std::string_view utf8) {
    // Six bytes per input byte covers every case: a control byte becomes six, a 4-byte character
    // twelve, plus two quotes. So the loop writes through `at` with no further checks.
    char* const start = room(utf8.size() * widest_escape + 2);
    char* at = start;
    *at++ = '"';
    std::size_t done = 0;
    while (done < utf8.size()) {
        // Copy the run up to the next byte that needs an escape in one go.
        const std::size_t stop = byte_scan::find_first(
            utf8, done,
            [](std::uint64_t block) {
                // bytes_below never marks a byte with its high bit set, because its ~block term
                // clears that bit, so such bytes are added by masking with highs.
                return byte_scan::bytes_below(block, 0x20) | (block & byte_scan::highs) |
                       byte_scan::equal_bytes(block, '"') | byte_scan::equal_bytes(block, '\\') |
                       byte_scan::equal_bytes(block, 0x7F);
            },
            [](unsigned char c) { return needs_escape[c]; });
        std::memcpy(at, utf8.data() + done, stop - done);
        at += stop - done;
        done = stop;
        // The stop lies on a byte that needs an escape; one character is written, and `done`
        // advances by the 1 to 4 bytes it used.
        if (done < utf8.size()) {
            const auto* from = reinterpret_cast<const unsigned char*>(utf8.data() + done);
            const auto* const before = from;
            at = write_escaped_character(at, from);
            done += static_cast<std::size_t>(from - before);
        }
    }
    *at++ = '"';
    // Only the bytes written count; the rest of the reserved room stays beyond size_.
    size_ += static_cast<std::size_t>(at - start);
}

void append_json_string(std::string& out, std::string_view utf8) {
    json_sink(out).string(utf8);
}

namespace {

void write_value(json_sink& sink, const nlohmann::ordered_json& value) {
    if (value.is_object()) {
        sink.raw("{");
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            sink.raw(first ? "" : ", ");
            first = false;
            sink.string(key);
            sink.raw(": ");
            write_value(sink, member);
        }
        sink.raw("}");
    } else if (value.is_array()) {
        sink.raw("[");
        bool first = true;
        for (const auto& element : value) {
            sink.raw(first ? "" : ", ");
            first = false;
            write_value(sink, element);
        }
        sink.raw("]");
    } else if (value.is_string()) {
        sink.string(value.get_ref<const std::string&>());
    } else {
        // Numbers, booleans and null hold no strings, so nlohmann's own text serves for them.
        sink.raw(value.dump());
    }
}

} // namespace

void append_json_text(std::string& out, const nlohmann::ordered_json& value) {
    json_sink sink(out);
    write_value(sink, value);
}

std::string to_json_text(const nlohmann::ordered_json& value) {
    std::string out;
    append_json_text(out, value);
    return out;
}

} // namespace quillora
