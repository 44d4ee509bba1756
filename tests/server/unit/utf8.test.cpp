// UTF-8 validation of the data files: which byte sequences are refused, and where.
#include "text/utf8.hpp"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace quillora {
namespace {

constexpr std::size_t valid = std::string_view::npos;

TEST(Utf8, FindsTheFirstIllFormedSequence) {
    const struct {
        std::string text;
        std::size_t first_invalid;
    } cases[] = {
        {"", valid},
        {std::string("nul\0inside", 10), valid},
        {"\xC2\x80 \xDF\xBF", valid},                 // U+0080, U+07FF
        {"\xE0\xA0\x80 \xEF\xBF\xBF", valid},         // U+0800, U+FFFF
        {"\xED\x9F\xBF \xEE\x80\x80", valid},         // U+D7FF, U+E000 around the surrogates
        {"\xF0\x90\x80\x80 \xF4\x8F\xBF\xBF", valid}, // U+10000, U+10FFFF
        {"long ASCII run \xC3\xA9 then more", valid}, // the eight-byte skip and back
        {"\x80", 0},                                  // a continuation byte alone
        {"\xC3\xA9\xA9", 2},                          // one continuation too many
        {"ab\xC0\xAF", 2},                            // overlong '/'
        {"\xC1\xBF", 0},                              // overlong U+007F
        {"\xE0\x80\xAF", 0},                          // overlong, three bytes
        {"\xE0\x9F\xBF", 0},                          // overlong U+07FF
        {"\xF0\x8F\xBF\xBF", 0},                      // overlong U+FFFF
        {"\xED\xA0\x80", 0},                          // U+D800
        {"\xED\xBF\xBF", 0},                          // U+DFFF
        {"\xF4\x90\x80\x80", 0},                      // U+110000
        {"\xF5\x80\x80\x80", 0},                      // no such lead byte
        {"\xFE\xFF", 0},                              // never in UTF-8
        {"abc\xC3", 3},                               // truncated at the end
        {"abc\xE2\x82", 3},                           // truncated, three bytes
        {"\xF0\x9F\x8D", 0},                          // truncated, four bytes
        {"\xC3"
         "A",
         0}, // lead byte without continuation
        {"\xE2\x82"
         "A",
         0},                                         // continuation missing in the middle
        {"12345678\x80", 8},                         // right after an eight-byte block
        {"1234567\xC3\xA9\xFF", 9},                  // inside a block holding a sequence
        {std::string(64, 'a') + "\xED\xA0\x80", 64}, // after many blocks
    };
    for (const auto& c : cases) {
        EXPECT_EQ(find_invalid_utf8(c.text), c.first_invalid) << testing::PrintToString(c.text);
    }
}

TEST(Utf8, RefusalNamesTheText) {
    EXPECT_NO_THROW(require_utf8("Caf\xC3\xA9", "books.csv"));
    try {
        require_utf8("ab\xFF", "books.csv");
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("books.csv"), std::string::npos);
    }
}

} // namespace
} // namespace quillora
