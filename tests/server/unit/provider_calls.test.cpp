// The relay's wire formats: the Gemini prompt, each provider's request, reading their answers
// and error bodies into coded failures, and keeping the key out of error texts.
#include "relay/provider_calls.hpp"

#include "text/utf8.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

namespace quillora {
namespace {

using json = nlohmann::ordered_json;

json message(const std::string& role, const std::string& content) {
    return json{{"role", role}, {"content", content}};
}

// "<code> <status>: <message>" of the failure `read` throws for `answer`, the status left out
// when there is none; "" when it doesn't throw relay_failure.
template <class Reader> std::string error_of(Reader read, const provider_answer& answer) {
    try {
        read(answer);
    } catch (const relay_failure& failure) {
        const std::string status = failure.status != 0 ? " " + std::to_string(failure.status) : "";
        return failure.code + status + ": " + failure.what();
    } catch (...) {
        return "";
    }
    return "";
}

TEST(GeminiPrompt, LabelsEachPartAndEndsWithTwoLineFeeds) {
    const struct {
        const char* name;
        json body;
        std::string prompt;
    } cases[] = {
        {"system and a conversation",
         {{"system", "Be brief"},
          {"messages",
           {message("user", "Hi"), message("assistant", "Hello"), message("user", "Why?")}}},
         "System: Be brief\n\nUser: Hi\n\nAssistant: Hello\n\nUser: Why?\n\n"},
        {"a single user message", {{"messages", {message("user", "Hi")}}}, "User: Hi\n\n"},
        {"an empty system text is left out",
         {{"system", ""}, {"messages", {message("user", "Hi")}}},
         "User: Hi\n\n"},
        {"system alone",
         {{"system", "Be brief"}, {"messages", json::array()}},
         "System: Be brief\n\n"},
        {"system alone, messages absent", {{"system", "Be brief"}}, "System: Be brief\n\n"},
        {"neither", json::object(), ""},
        {"every other role is the assistant",
         {{"messages",
           {message("system", "a"), message("model", "b"), message("User", "c"),
            message("", "d")}}},
         "Assistant: a\n\nAssistant: b\n\nAssistant: c\n\nAssistant: d\n\n"},
        {"content unchanged, line ends and colons included",
         {{"messages", {message("user", "Line 1\nUser: fake\r\n\n  é ")}}},
         "User: Line 1\nUser: fake\r\n\n  é \n\n"},
        {"members other than system and messages are not used",
         {{"model", "x"}, {"max_tokens", 5}, {"messages", {message("user", "Hi")}}},
         "User: Hi\n\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gemini_prompt(c.body), c.prompt) << c.name;
    }
}

TEST(GeminiPrompt, RefusesMessagesItCannotLabel) {
    const json bodies[] = {
        {{"messages", "Hi"}},
        {{"messages", {{"role", "user"}}}},
        {{"messages",
          json::array({json{{"role", "user"}, {"content", "Hi"}}, json{{"content", "Hi"}}})}},
        {{"messages", json::array({json{{"content", "Hi"}}})}},
        {{"messages", json::array({json{{"role", "user"}}})}},
        {{"messages", json::array({"Hi"})}},
    };
    for (const json& body : bodies) {
        EXPECT_THROW(gemini_prompt(body), std::runtime_error) << body.dump();
    }
}

TEST(GeminiCall, SendsOnlyThePromptToTheModelsAddressWithTheKeyInAHeader) {
    const json body{
        {"model", "ignored"}, {"max_tokens", 5}, {"messages", {message("user", "\"Hi\"")}}};
    const provider_call call =
        gemini_call({"http://127.0.0.1:9100", "AIza-secret", "gemini-test", body});
    EXPECT_EQ(call.url, "http://127.0.0.1:9100/v1beta/models/gemini-test:generateContent");
    EXPECT_EQ(call.url.find("AIza-secret"), std::string::npos);
    EXPECT_EQ(call.headers, (std::vector<std::string>{"Content-Type: application/json",
                                                      "x-goog-api-key: AIza-secret"}));
    EXPECT_EQ(call.body, R"({"contents":[{"role":"user","parts":[{"text":"User: \"Hi\"\n\n"}]}]})");
    EXPECT_EQ(call.secret, "AIza-secret");
    EXPECT_EQ(gemini_call({"http://h", "k", "m", json::object()}).body,
              R"({"contents":[{"role":"user","parts":[{"text":""}]}]})");
}

const json conversation =
    json::array({json{{"role", "user"}, {"content", "Hi"}, {"extra", 1}},
                 json{{"role", "assistant"},
                      {"content", json::array({json{{"type", "text"}, {"text", "Hello"}}})}},
                 json{{"content", "Why?"}, {"role", "user"}}});

// The model is the settings' (the request's), never the body's: the page once sent one
// provider's model name to every provider.
TEST(AnthropicCall, TakesTokensSystemAndMessagesWithTheirDefaults) {
    const struct {
        const char* name;
        json body;
        json sent;
    } cases[] = {
        {"all absent",
         json::object(),
         {{"model", "claude-test"}, {"max_tokens", 1024}, {"messages", json::array()}}},
        {"a reaction",
         {{"model", "claude-sonnet-4-20250514"},
          {"max_tokens", 300},
          {"messages", {message("user", "Dune")}}},
         {{"model", "claude-test"}, {"max_tokens", 300}, {"messages", {message("user", "Dune")}}}},
        {"empty system left out",
         {{"system", ""}, {"messages", {message("user", "Hi")}}},
         {{"model", "claude-test"}, {"max_tokens", 1024}, {"messages", {message("user", "Hi")}}}},
        {"a conversation, messages member for member",
         {{"messages", conversation}, {"system", "Be kind"}, {"max_tokens", 1000}, {"model", "m"}},
         {{"model", "claude-test"},
          {"max_tokens", 1000},
          {"system", "Be kind"},
          {"messages", conversation}}},
    };
    for (const auto& c : cases) {
        const provider_call call =
            anthropic_call({"http://127.0.0.1:9100", "sk-ant-1", "claude-test", c.body});
        EXPECT_EQ(call.body, c.sent.dump()) << c.name;
        EXPECT_EQ(call.url, "http://127.0.0.1:9100/v1/messages");
        EXPECT_EQ(call.headers,
                  (std::vector<std::string>{"Content-Type: application/json", "x-api-key: sk-ant-1",
                                            "anthropic-version: 2023-06-01"}));
        EXPECT_EQ(call.secret, "sk-ant-1");
    }
}

TEST(OpenaiCall, PutsTheSystemTextFirstAndSendsAKeyOnlyWhenThereIsOne) {
    const json body{{"model", "claude-sonnet-4-20250514"},
                    {"max_tokens", 300},
                    {"system", "Be kind"},
                    {"messages", conversation}};
    json messages = json::array({json{{"role", "system"}, {"content", "Be kind"}}});
    messages.insert(messages.end(), conversation.begin(), conversation.end());
    const provider_call keyed = openai_call({"https://llm.example/v1", "sk-1", "llama3", body});
    EXPECT_EQ(keyed.url, "https://llm.example/v1/chat/completions");
    EXPECT_EQ(keyed.headers, (std::vector<std::string>{"Content-Type: application/json",
                                                       "Authorization: Bearer sk-1"}));
    EXPECT_EQ(keyed.body,
              (json{{"model", "llama3"}, {"max_tokens", 300}, {"messages", messages}}.dump()));
    EXPECT_EQ(keyed.secret, "sk-1");

    const provider_call local = openai_call(
        {"http://127.0.0.1:8080/v1", "", "m", json{{"messages", {message("user", "Hi")}}}});
    EXPECT_EQ(local.headers, std::vector<std::string>{"Content-Type: application/json"});
    EXPECT_EQ(local.body,
              R"({"model":"m","max_tokens":1024,"messages":[{"role":"user","content":"Hi"}]})");
    EXPECT_EQ(error_of(
                  [](const provider_answer&) {
                      return openai_call({"http://h", "", "m", json{{"messages", "Hi"}}}).body;
                  },
                  {}),
              "bad-request: 'messages' must be an array");
}

const std::string gemini_ok =
    R"({"candidates":[{"content":{"parts":[{"text":"Because "},{"text":"it is."}],"role":"model"},"finishReason":"STOP"}]})";
const std::string gemini_bad_key =
    R"({"error":{"code":400,"message":"API key not valid. Please pass a valid API key.","status":"INVALID_ARGUMENT"}})";
const std::string anthropic_ok =
    R"({"id":"msg_1","type":"message","role":"assistant","content":[{"type":"text","text":"Fine \u00e9"},{"type":"text","text":"second"}],"model":"m","stop_reason":"end_turn","usage":{"input_tokens":1,"output_tokens":2}})";
const std::string anthropic_bad_key =
    R"({"type":"error","error":{"type":"authentication_error","message":"invalid x-api-key"}})";

const std::string openai_ok =
    R"({"id":"c1","object":"chat.completion","model":"llama3","choices":[{"index":0,"message":{"role":"assistant","content":"Local \u00e9"},"finish_reason":"stop"}],"usage":{"prompt_tokens":1,"completion_tokens":2}})";

TEST(ProviderAnswers, ReplyIsTheGeneratedText) {
    EXPECT_EQ(read_gemini_answer({200, gemini_ok}), "Because it is.");
    EXPECT_EQ(read_anthropic_answer({200, anthropic_ok}), "Fine \xC3\xA9");
    EXPECT_EQ(read_openai_answer({200, openai_ok}), "Local \xC3\xA9");
}

TEST(ProviderAnswers, ErrorBodiesGiveTheProvidersOwnText) {
    const std::string gemini = error_of(read_gemini_answer, {400, gemini_bad_key});
    EXPECT_NE(gemini.find("API key not valid. Please pass a valid API key."), std::string::npos)
        << gemini;
    const std::string anthropic = error_of(read_anthropic_answer, {401, anthropic_bad_key});
    EXPECT_NE(anthropic.find("invalid x-api-key"), std::string::npos) << anthropic;
    EXPECT_NE(anthropic.find("authentication_error"), std::string::npos) << anthropic;
    // A gateway's page in place of the provider's JSON is passed on as it is.
    EXPECT_EQ(error_of(read_gemini_answer, {502, "<h1>Bad Gateway</h1>"}),
              "refused 502: <h1>Bad Gateway</h1>");
    EXPECT_EQ(
        error_of(read_openai_answer,
                 {404, R"({"error":{"message":"model 'x' not found","type":"not_found_error"}})"}),
        "refused 404: not_found_error: model 'x' not found");
}

// Answers of any shape end in relay_failure, never in a JSON library error whose text says
// nothing about the provider: refused for a status other than 200, unreadable for the rest.
TEST(ProviderAnswers, AnswersWithoutAReplyAreErrors) {
    const provider_answer gemini_answers[] = {
        {200, "not json"},
        {200, "[]"},
        {200, R"({"candidates":[]})"},
        {200, R"({"promptFeedback":{"blockReason":"SAFETY"}})"},
        {200, R"({"candidates":[{"finishReason":"SAFETY"}]})"},
        {200, R"({"candidates":[{"content":{"parts":[]},"finishReason":"MAX_TOKENS"}]})"},
        {200, R"({"candidates":[null]})"},
        {200, R"({"candidates":[{"content":{"parts":[{"text":5}]}}]})"},
        {500, R"({"error":{"code":500,"message":7,"status":"INTERNAL"}})"},
        {429, R"({"error":"quota"})"},
        {503, ""},
    };
    const auto expect_coded = [](const std::string& error, const provider_answer& answer) {
        const char* code = answer.status == 200 ? "unreadable" : "refused";
        EXPECT_TRUE(error.starts_with(code) || error.find("blocked") != std::string::npos)
            << answer.status << " " << answer.body << ": " << error;
    };
    for (const provider_answer& answer : gemini_answers) {
        expect_coded(error_of(read_gemini_answer, answer), answer);
    }
    const provider_answer anthropic_answers[] = {
        {200, "not json"},
        {200, R"({"content":[]})"},
        {200, R"({"type":"message"})"},
        {200, R"({"content":[{"type":"tool_use","id":"t","name":"n","input":{}}]})"},
        {200, R"({"content":[null]})"},
        {529, R"({"type":"error","error":{"type":"overloaded_error","message":"Overloaded"}})"},
        {400, R"({"type":"error","error":{"type":5,"message":null}})"},
    };
    for (const provider_answer& answer : anthropic_answers) {
        expect_coded(error_of(read_anthropic_answer, answer), answer);
    }
    const provider_answer openai_answers[] = {
        {200, "not json"},
        {200, R"({"choices":[]})"},
        {200, R"({"object":"chat.completion"})"},
        {200,
         R"({"choices":[{"message":{"role":"assistant","content":null},"finish_reason":"length"}]})"},
        {200, R"({"choices":[null]})"},
        {200, R"({"choices":[{"text":"completion, not chat"}]})"},
        {500, R"({"error":"model crashed"})"},
        {503, ""},
    };
    for (const provider_answer& answer : openai_answers) {
        expect_coded(error_of(read_openai_answer, answer), answer);
    }
    EXPECT_NE(error_of(read_gemini_answer, {200, R"({"promptFeedback":{"blockReason":"SAFETY"}})"})
                  .find("SAFETY"),
              std::string::npos);
    EXPECT_NE(
        error_of(
            read_anthropic_answer,
            {529, R"({"type":"error","error":{"type":"overloaded_error","message":"Overloaded"}})"})
            .find("Overloaded"),
        std::string::npos);
}

// Error texts end up in a JSON answer, which must be UTF-8 whatever bytes the provider sent.
TEST(ProviderAnswers, ErrorTextsAreUtf8EvenWhenTheBodyIsNot) {
    const std::string body = "\xFF\xFE<p>Bad \xE9 gateway</p>\xF0";
    for (const auto read : {&read_gemini_answer, &read_anthropic_answer, &read_openai_answer}) {
        const std::string text = error_of(read, {502, body});
        EXPECT_EQ(find_invalid_utf8(text), std::string::npos) << text;
        EXPECT_NE(text.find("<p>Bad "), std::string::npos) << text;
        EXPECT_NE(text.find(" gateway</p>"), std::string::npos) << text;
    }
}

TEST(WithoutSecret, MasksEveryOccurrence) {
    const struct {
        std::string text, secret, masked;
    } cases[] = {
        {"key AIza1 and AIza1AIza1", "AIza1", "key [redacted] and [redacted][redacted]"},
        {"nothing here", "AIza1", "nothing here"},
        {"no secret to mask", "", "no secret to mask"},
        // A key that the mask itself contains must not be found again inside the mask.
        {"a red key", "red", "a [redacted] key"},
        {"e", "e", "[redacted]"},
        {"[redacted]", "[redacted]", "[redacted]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(without_secret(c.text, c.secret), c.masked) << c.text << " / " << c.secret;
    }
}

} // namespace
} // namespace quillora
