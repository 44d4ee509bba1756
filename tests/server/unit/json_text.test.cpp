// The answer JSON dialect: separators, member order and ASCII-only escapes.
#include "text/json_text.hpp"

#include <gtest/gtest.h>

namespace quillora {
namespace {

using json = nlohmann::ordered_json;

// ordered_json keeps insertion order, so "zeta" stays ahead of "alpha"; members and items are
// separated by ", ", keys by ": ", and an empty object is written as {}.
TEST(JsonText, KeepsBuildOrderAndSpacedSeparators) {
    const json value{
        {"zeta", 1}, {"alpha", json::array({true, nullptr, "x"})}, {"empty", json::object()}};
    EXPECT_EQ(to_json_text(value), R"({"zeta": 1, "alpha": [true, null, "x"], "empty": {}})");
}

// Each character outside printable ASCII is escaped as a code point in lower-case hex; beyond
// U+FFFF a surrogate pair is written, for example U+1F377 minus 0x10000 is 0xF377, giving 0xD800 +
// 0x3C = d83c and 0xDC00 + 0x377 = df77.
TEST(JsonText, EscapesEverythingOutsidePrintableAscii) {
    const struct {
        std::string input;
        std::string expected;
    } cases[] = {
        {"plain", R"("plain")"},
        {"quote \" backslash \\", R"("quote \" backslash \\")"},
        {"\n\r\t\b\f", R"("\n\r\t\b\f")"},
        {std::string("\x01\x1f\x7f", 3), R"("\u0001\u001f\u007f")"},
        {"h\xC3\xA9", R"("h\u00e9")"},             // two-byte sequence
        {"\xE2\x80\x94", R"("\u2014")"},           // em dash
        {"\xF0\x9F\x8D\xB7", R"("\ud83c\udf77")"}, // wine glass, beyond the BMP
        {"\xF4\x8F\xBF\xBF", R"("\udbff\udfff")"}, // the last code point
    };
    for (const auto& c : cases) {
        std::string out;
        append_json_string(out, c.input);
        EXPECT_EQ(out, c.expected) << c.input;
    }
}

// Integers stay integers, and 5.0 keeps its ".0", so a number written as floating point still
// reads back as one.
TEST(JsonText, NumbersKeepTheirShortestForm) {
    EXPECT_EQ(to_json_text(json{{"a", 1880}, {"b", 4.5}, {"c", 5.0}, {"d", -3}}),
              R"({"a": 1880, "b": 4.5, "c": 5.0, "d": -3})");
}

} // namespace
} // namespace quillora
