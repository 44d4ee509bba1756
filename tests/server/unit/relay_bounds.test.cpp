// What the relay passes on from a hostile provider: keys masked, long error texts
// shortened, answers cut short or nested without end read as errors.
#include "relay/provider_calls.hpp"
#include "text/utf8.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

namespace quillora {
namespace {

// The error text `read` throws for `answer`, or "" when it doesn't throw std::runtime_error.
template <class Reader> std::string error_of(Reader read, const provider_answer& answer) {
    try {
        read(answer);
    } catch (const std::runtime_error& error) {
        return error.what();
    } catch (...) {
        return "";
    }
    return "";
}

TEST(WithoutSecrets, MasksEveryKeyInOnePass) {
    const struct {
        std::string text;
        std::vector<std::string> secrets;
        std::string masked;
    } cases[] = {
        {"g-1 and a-2, g-1", {"g-1", "a-2"}, "[redacted] and [redacted], [redacted]"},
        {"nothing", {"g-1", "a-2"}, "nothing"},
        {"empty keys mask nothing", {"", ""}, "empty keys mask nothing"},
        {"only one: a-2", {"", "a-2"}, "only one: [redacted]"},
        // A key inside another: the longer is masked whole wherever it stands.
        {"key-long and key", {"key", "key-long"}, "[redacted] and [redacted]"},
        // The mask is never searched for another key.
        {"a key", {"key", "red"}, "a [redacted]"},
        {"overlap abcd", {"abc", "bcd"}, "overlap [redacted]d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(without_secrets(c.text, c.secrets), c.masked) << c.text;
    }
    // A long text with many occurrences of one key and none of the other stays quick.
    std::string many;
    for (int i = 0; i < 100'000; ++i) {
        many += "k1 ";
    }
    const std::string masked = without_secrets(many, {"k1", "absent-key"});
    EXPECT_EQ(masked.size(), 100'000u * std::string("[redacted] ").size());
}

TEST(Shortened, KeepsTheFirstBytesAndAddsAnEllipsis) {
    EXPECT_EQ(shortened("short", 5), "short");
    EXPECT_EQ(shortened("longer", 5), "longe\xE2\x80\xA6");
    EXPECT_EQ(shortened("", 0), "");
    // Never half a character: "é" is two bytes, the wine glass four.
    EXPECT_EQ(shortened("ab\xC3\xA9", 3), "ab\xE2\x80\xA6");
    EXPECT_EQ(shortened("ab\xC3\xA9x", 4), "ab\xC3\xA9\xE2\x80\xA6");
    EXPECT_EQ(shortened("a\xF0\x9F\x8D\xB7z", 4), "a\xE2\x80\xA6");
    EXPECT_EQ(shortened("a\xF0\x9F\x8D\xB7z", 5), "a\xF0\x9F\x8D\xB7\xE2\x80\xA6");
    const std::string text = shortened(std::string(10'000, 'x'), error_text_bytes);
    EXPECT_EQ(text, std::string(2048, 'x') + "\xE2\x80\xA6");
}

TEST(ProviderAnswers, AnAnswerCutShortIsAnError) {
    const provider_answer success_cut{
        200, R"({"candidates": [{"content": {"parts": [{"text": "aaa)", true};
    EXPECT_EQ(error_of(read_gemini_answer, success_cut),
              "Gemini's answer is longer than 1048576 bytes");
    EXPECT_EQ(error_of(read_anthropic_answer, success_cut),
              "Anthropic's answer is longer than 1048576 bytes");
    EXPECT_EQ(error_of(read_openai_answer, success_cut),
              "The provider's answer is longer than 1048576 bytes");
    // An error cut short still gives its first bytes.
    const provider_answer error_cut{502, "<html>Bad gateway xxxx", true};
    EXPECT_EQ(error_of(read_gemini_answer, error_cut), "<html>Bad gateway xxxx");
    EXPECT_EQ(error_of(read_anthropic_answer, error_cut), "<html>Bad gateway xxxx");
}

TEST(ProviderAnswers, AnswersNestedWithoutEndAreNoJson) {
    const std::string deep = std::string(500'000, '[') + std::string(500'000, ']');
    EXPECT_EQ(error_of(read_gemini_answer, {200, deep}),
              "Gemini answered something that is not JSON");
    EXPECT_EQ(error_of(read_anthropic_answer, {200, deep}),
              "Anthropic's answer has no content blocks");
    const std::string deep_error = R"({"error": {"message": )" + deep + "}}";
    const std::string text = error_of(read_anthropic_answer, {400, deep_error});
    EXPECT_TRUE(text.starts_with("{\"error\": {\"message\": [[[[")) << text;
    // Within the bounds, a provider's usual answer is read as before.
    EXPECT_EQ(read_anthropic_answer(
                  {200, R"({"content": [{"type": "text", "text": "Hi", "extra": [[[[1]]]]}]})"}),
              "Hi");
}

} // namespace
} // namespace quillora
