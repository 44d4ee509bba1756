// Scanning text eight bytes at a time for the few bytes that end a run: the table reader
// and the answer writer spend most of their time looking for them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace quillora::byte_scan {

inline constexpr std::uint64_t ones = 0x0101010101010101ULL;
inline constexpr std::uint64_t highs = 0x8080808080808080ULL;

// The high bit set in every byte of `block` that equals `byte`.
constexpr std::uint64_t equal_bytes(std::uint64_t block, unsigned char byte) {
    const std::uint64_t diff = block ^ (ones * byte);
    return (diff - ones) & ~diff & highs;
}

// The high bit set in every byte of `block` below `limit` (at most 0x80).
constexpr std::uint64_t bytes_below(std::uint64_t block, unsigned char limit) {
    return (block - ones * limit) & ~block & highs;
}

inline std::uint64_t load(const char* at) {
    std::uint64_t block;
    std::memcpy(&block, at, sizeof block);
    return block;
}

// Index of the first byte at or after `from` for which `marks(block)` sets the high bit,
// or text.size(). `is_stop` is the same test for a single byte.
template <class Marks, class IsStop>
std::size_t find_first(std::string_view text, std::size_t from, Marks marks, IsStop is_stop) {
    while (from + 8 <= text.size()) {
        const std::uint64_t found = marks(load(text.data() + from));
        if (found != 0) {
            return from + static_cast<std::size_t>(__builtin_ctzll(found) / 8);
        }
        from += 8;
    }
    while (from < text.size() && !is_stop(static_cast<unsigned char>(text[from]))) {
        ++from;
    }
    return from;
}

} // namespace quillora::byte_scan
