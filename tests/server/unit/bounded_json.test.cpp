// The bounded JSON parse: the same value and the same errors as nlohmann's parse within the
// bounds, a refusal as soon as a text goes beyond them, and linear time for wide objects.
#include "text/bounded_json.hpp"

#include "text/stored_text.hpp"

#include <chrono>
#include <gtest/gtest.h>

namespace quillora {
namespace {

using json = nlohmann::ordered_json;
using steady = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::string nested(std::size_t levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

// The object {"k0": 0, "k1": 1, ...} with `members` members.
std::string wide(std::size_t members) {
    std::string text = "{";
    for (std::size_t i = 0; i < members; ++i) {
        text += (i == 0 ? "\"k" : ", \"k") + std::to_string(i) + "\": " + std::to_string(i);
    }
    return text + "}";
}

// The refusal's text, or "" when `text` was parsed.
std::string refusal(std::string_view text, const json_bounds& bounds = {}) {
    try {
        parse_bounded_json(text, bounds);
        return "";
    } catch (const json_out_of_bounds& error) {
        return error.what();
    }
}

TEST(BoundedJson, GivesTheValueNlohmannsParseGives) {
    const std::string texts[] = {
        "{}",
        "[]",
        " null ",
        "true",
        "-12",
        "18446744073709551615",
        "4.5e3",
        R"("\u00e9t\u00e9 \ud83c\udf77 \n")",
        R"({"b": 1, "a": [1, {"c": null}, "x"], "e": {}})",
        // A repeated name keeps its first place and its last value, in small and wide objects.
        R"({"a": 1, "b": 2, "a": {"x": [3]}, "c": 4, "b": [5]})",
        wide(40).substr(0, wide(40).size() - 1) + R"(, "k3": "again", "k39": [], "new": 1})",
        wide(16).substr(0, wide(16).size() - 1) + R"(, "k0": "first"})",
        wide(17).substr(0, wide(17).size() - 1) + R"(, "k16": "last"})",
        R"({"book": {"title": "Emma", "id": "2"}, "action": "add"})",
        nested(32),
    };
    for (const std::string& text : texts) {
        const json expected = json::parse(text);
        const json parsed = parse_bounded_json(text);
        EXPECT_EQ(parsed, expected) << text;
        EXPECT_EQ(parsed.dump(), expected.dump()) << text; // the same order of members
    }
}

TEST(BoundedJson, TextThatIsNotJsonFailsAsNlohmannsParseFails) {
    for (const std::string text : {"", " ", "{", "[1,]", "{} {}", "{\"a\" 1}", "nul", "1e999",
                                   "\"\xFF\"", "[[[[", "{\"a\": ]"}) {
        std::string expected;
        try {
            const json parsed = json::parse(text);
        } catch (const json::exception& error) {
            expected = error.what();
        }
        ASSERT_FALSE(expected.empty()) << text;
        try {
            parse_bounded_json(text);
            ADD_FAILURE() << "parsed: " << text;
        } catch (const json::exception& error) {
            EXPECT_EQ(error.what(), expected) << text;
        }
    }
    EXPECT_THROW(parse_bounded_json("[1,]"), json::parse_error);
}

TEST(BoundedJson, NestingDeeperThanTheLimitIsRefused) {
    EXPECT_EQ(refusal(nested(32)), "");
    EXPECT_EQ(refusal(nested(33)), "nests arrays and objects deeper than 32 levels");
    EXPECT_EQ(refusal(R"({"a": )" + nested(31) + "}"), "");
    EXPECT_EQ(refusal(R"({"a": )" + nested(32) + "}"),
              "nests arrays and objects deeper than 32 levels");
    // Refused where it goes too deep: what follows is never seen, however it ends.
    EXPECT_EQ(refusal(std::string(33, '[')), "nests arrays and objects deeper than 32 levels");
    EXPECT_EQ(refusal(std::string(1'000'000, '[')),
              "nests arrays and objects deeper than 32 levels");
    std::string objects;
    for (int i = 0; i < 100'000; ++i) {
        objects += R"({"a": )";
    }
    EXPECT_EQ(refusal(objects), "nests arrays and objects deeper than 32 levels");

    json_bounds shallow;
    shallow.depth = 2;
    EXPECT_EQ(refusal("[[1]]", shallow), "");
    EXPECT_EQ(refusal("[[[1]]]", shallow), "nests arrays and objects deeper than 2 levels");
    EXPECT_EQ(refusal("[1, [2], {\"a\": 3}]", shallow), "");
    EXPECT_EQ(refusal("[1, [2], {\"a\": {}}]", shallow),
              "nests arrays and objects deeper than 2 levels");
}

TEST(BoundedJson, TextsLongerThanTheLimitAreRefused) {
    const std::size_t limit = 1024 * 1024;
    const auto quoted = [](std::size_t bytes) { return "\"" + std::string(bytes, 'a') + "\""; };
    EXPECT_EQ(parse_bounded_json(quoted(limit)).get_ref<const std::string&>().size(), limit);
    EXPECT_EQ(refusal(quoted(limit + 1)), "has a text longer than 1048576 bytes");
    EXPECT_EQ(refusal("[1, " + quoted(limit + 1) + "]"), "has a text longer than 1048576 bytes");
    EXPECT_EQ(refusal("{" + quoted(limit + 1) + ": 1}"), "has a text longer than 1048576 bytes");
    // Bytes of the text, not of its escaped form: \u00e9 is two.
    std::string escaped = "\"";
    for (std::size_t i = 0; i < limit / 2; ++i) {
        escaped += "\\u00e9";
    }
    EXPECT_EQ(refusal(escaped + "\""), "");
    EXPECT_EQ(refusal(escaped + "a\""), "has a text longer than 1048576 bytes");

    json_bounds short_texts;
    short_texts.text_bytes = 3;
    EXPECT_EQ(refusal(R"({"abc": "def"})", short_texts), "");
    EXPECT_EQ(refusal(R"({"abcd": "d"})", short_texts), "has a text longer than 3 bytes");
}

TEST(BoundedJson, ObjectsWiderThanTheLimitAreRefused) {
    EXPECT_EQ(parse_bounded_json(wide(10'000)).size(), 10'000u);
    EXPECT_EQ(refusal(wide(10'001)), "has an object of more than 10000 members");
    // A repeated name is one member.
    const std::string widest = wide(10'000);
    EXPECT_EQ(refusal(widest.substr(0, widest.size() - 1) + R"(, "k0": 1, "k9999": 2})"), "");
    // Arrays have no such limit.
    std::string many = "[0";
    for (int i = 0; i < 200'000; ++i) {
        many += ",0";
    }
    EXPECT_EQ(parse_bounded_json(many + "]").size(), 200'001u);

    json_bounds narrow;
    narrow.members = 2;
    EXPECT_EQ(refusal(R"({"a": 1, "b": 2, "a": 3})", narrow), "");
    EXPECT_EQ(refusal(R"({"a": 1, "b": 2, "c": 3})", narrow),
              "has an object of more than 2 members");
}

TEST(BoundedJson, TextsOfMoreValuesThanTheLimitAreRefused) {
    const auto zeros = [](std::size_t count) {
        std::string text = "[0";
        for (std::size_t i = 1; i < count; ++i) {
            text += ",0";
        }
        return text + "]";
    };
    // The array is a value too.
    EXPECT_EQ(parse_bounded_json(zeros(999'999)).size(), 999'999u);
    EXPECT_EQ(refusal(zeros(1'000'000)), "has more than 1000000 values");

    json_bounds few;
    few.values = 4;
    EXPECT_EQ(refusal(R"({"a": [1, {}]})", few), "");
    EXPECT_EQ(refusal(R"({"a": [1, {}, null]})", few), "has more than 4 values");
    EXPECT_EQ(refusal(R"({"a": [[], {}]})", few), "");
    EXPECT_EQ(refusal(R"({"a": [[[]], {}]})", few), "has more than 4 values");
}

TEST(BoundedJson, WideObjectsTakeLinearTime) {
    // 300,000 members: searching every name before each insertion would compare 45 billion
    // pairs of names, many minutes of work. The bound is far above what a linear parse takes
    // even in a sanitized build on a busy machine (well under 5 s), so only the fault trips it.
    json_bounds wide_open;
    wide_open.members = 1'000'000;
    const std::string text = wide(300'000);
    const auto began = steady::now();
    const json parsed = parse_bounded_json(text, wide_open);
    EXPECT_LT(steady::now() - began, 60s);
    ASSERT_EQ(parsed.size(), 300'000u);
    EXPECT_EQ(parsed.front(), 0);
    EXPECT_EQ(parsed.back(), 299'999);
    EXPECT_EQ(parsed.begin().key(), "k0");
}

TEST(StoredText, ValuesLongerThanAMebibyteAreRefused) {
    const std::size_t limit = 1024 * 1024;
    EXPECT_EQ(stored_text(json(std::string(limit, 'a'))).size(), limit);
    EXPECT_THROW(stored_text(json(std::string(limit + 1, 'a'))), std::runtime_error);
    const json halves = json::array({std::string(limit / 2, 'a'), std::string(limit / 2, 'a')});
    try {
        stored_text(halves);
        ADD_FAILURE() << "stored";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(
            std::string(error.what()),
            "a value of 1048583 bytes is longer than the 1048576 bytes a stored value may have");
    }
    EXPECT_EQ(stored_text(json(nullptr)), "");
    EXPECT_EQ(stored_text(json(4.5)), "4.5");
    EXPECT_EQ(stored_text(json::parse(nested(32))), nested(32));
}

} // namespace
} // namespace quillora
