// POST /api/messages against the real server, with local stand-ins for Gemini and Anthropic:
// provider choice, the exact requests, keys, errors, and waits that must not hold the server.
#include "data_files.hpp"
#include "server_process.hpp"
#include "stand_in_provider.hpp"

#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace quillora::testing {
namespace {

using json = nlohmann::ordered_json;
using namespace std::chrono_literals;
using steady = std::chrono::steady_clock;

const std::string gemini_path = "/v1beta/models/gemini-2.0-flash-lite:generateContent";

// The answer's `error` text, or "" when the answer is not a failure object.
std::string error_text(const http_reply& reply) {
    const json body = json::parse(reply.body, nullptr, false);
    if (!body.is_object() || body.size() != 1 || !body.contains("error") ||
        !body["error"].is_string()) {
        return "";
    }
    return body["error"].get<std::string>();
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class Relay : public ::testing::Test {
protected:
    stand_in_provider gemini{gemini_success("From Gemini")};
    stand_in_provider anthropic{anthropic_success("From Anthropic")};
    std::unique_ptr<server_process> server;

    // Starts the server with the stand-ins as providers; `environment` wins over the
    // defaults set here.
    void start(std::map<std::string, std::string> environment = {}) {
        environment.emplace("QUILLORA_GEMINI_BASE_URL", gemini.base_url());
        environment.emplace("QUILLORA_ANTHROPIC_BASE_URL", anthropic.base_url());
        // Keys in the environment running the tests must not count; empty means none.
        environment.emplace("GEMINI_API_KEY", "");
        environment.emplace("ANTHROPIC_API_KEY", "");
        server_options options;
        options.environment = std::move(environment);
        server = std::make_unique<server_process>(std::move(options));
    }

    void settings(const std::string& text) { write_file(server->data_dir() / ".env", text); }

    http_reply relay(const std::string& body) {
        return post(server->port(), "/api/messages", body);
    }
};

const std::string hi = R"({"messages": [{"role": "user", "content": "Hi"}]})";

TEST_F(Relay, AsksTheProviderTheSettingsName) {
    start();
    const std::string keys = "GEMINI_API_KEY=g-key\nANTHROPIC_API_KEY=a-key\n";
    const struct {
        const char* provider_line;
        bool gemini;
    } cases[] = {
        {"", true},
        {"AI_PROVIDER=gemini\n", true},
        {"AI_PROVIDER=Gemini\n", false},
        {"AI_PROVIDER=\n", false},
        {"AI_PROVIDER=anthropic\n", false},
    };
    for (const auto& c : cases) {
        // Rewritten between requests of one server: the choice is read for every request.
        settings(keys + c.provider_line);
        const std::size_t asked_gemini = gemini.requests().size();
        const std::size_t asked_anthropic = anthropic.requests().size();
        const http_reply reply = relay(hi);
        EXPECT_EQ(reply.status, 200) << c.provider_line;
        EXPECT_EQ(reply.body, c.gemini ? R"({"content": [{"text": "From Gemini"}]})"
                                       : R"({"content": [{"text": "From Anthropic"}]})")
            << c.provider_line;
        EXPECT_EQ(gemini.requests().size(), asked_gemini + (c.gemini ? 1 : 0)) << c.provider_line;
        EXPECT_EQ(anthropic.requests().size(), asked_anthropic + (c.gemini ? 0 : 1))
            << c.provider_line;
    }
}

TEST_F(Relay, GeminiIsSentThePromptAloneWithTheKeyInAHeader) {
    start();
    settings("GEMINI_API_KEY=AIza-test-key\n");
    gemini.answer_with(gemini_success("Because.\n\"Brief\" \u2014 \u00e9t\u00e9 \U0001F377"));
    const http_reply reply = relay(R"({"model": "claude-sonnet-4-20250514", "max_tokens": 1000,
        "system": "Be brief", "messages": [{"role": "user", "content": "Hi"},
        {"role": "assistant", "content": "Hello"}, {"role": "user", "content": "Why?"}]})");

    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(
        reply.body,
        R"({"content": [{"text": "Because.\n\"Brief\" \u2014 \u00e9t\u00e9 \ud83c\udf77"}]})");
    ASSERT_EQ(gemini.requests().size(), 1u);
    const recorded_request sent = gemini.requests().front();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, gemini_path);
    EXPECT_EQ(sent.all("x-goog-api-key"), std::vector<std::string>{"AIza-test-key"});
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    for (const auto& [name, value] : sent.headers) {
        EXPECT_TRUE(name == "x-goog-api-key" || !contains(value, "AIza-test-key")) << name;
    }
    // No model, token limit or system instruction of its own: the prompt carries it all.
    EXPECT_EQ(
        sent.body,
        R"({"contents":[{"role":"user","parts":[{"text":"System: Be brief\n\nUser: Hi\n\nAssistant: Hello\n\nUser: Why?\n\n"}]}]})");
    EXPECT_TRUE(anthropic.requests().empty());
}

TEST_F(Relay, AnthropicIsSentTheBodysMembersWithTheirDefaults) {
    start();
    settings("AI_PROVIDER=anthropic\nANTHROPIC_API_KEY=sk-ant-test\n");
    const json conversation =
        json::array({json{{"role", "user"}, {"content", "Hi"}},
                     json{{"role", "assistant"},
                          {"content", json::array({json{{"type", "text"}, {"text", "Hello"}}})}},
                     json{{"content", "Why?"}, {"role", "user"}, {"note", "kept"}}});
    const struct {
        const char* name;
        json body;
        json sent;
    } cases[] = {
        {"a reaction",
         {{"model", "claude-sonnet-4-20250514"},
          {"max_tokens", 300},
          {"messages", {{{"role", "user"}, {"content", "Dune"}}}}},
         {{"model", "claude-sonnet-4-20250514"},
          {"max_tokens", 300},
          {"messages", {{{"role", "user"}, {"content", "Dune"}}}}}},
        {"a conversation",
         {{"model", "claude-3-5-haiku-latest"},
          {"max_tokens", 1000},
          {"system", "Be kind"},
          {"messages", conversation}},
         {{"model", "claude-3-5-haiku-latest"},
          {"max_tokens", 1000},
          {"system", "Be kind"},
          {"messages", conversation}}},
        {"defaults",
         {{"messages", conversation}},
         {{"model", "claude-sonnet-4-20250514"}, {"max_tokens", 1024}, {"messages", conversation}}},
    };
    for (const auto& c : cases) {
        anthropic.answer_next_with(anthropic_success(std::string("Reply to ") + c.name));
        const http_reply reply = relay(c.body.dump());
        EXPECT_EQ(reply.status, 200) << c.name;
        EXPECT_EQ(reply.body, R"({"content": [{"text": "Reply to )" + std::string(c.name) + "\"}]}")
            << c.name;
        const recorded_request sent = anthropic.requests().back();
        EXPECT_EQ(sent.method, "POST");
        EXPECT_EQ(sent.target, "/v1/messages");
        EXPECT_EQ(sent.all("x-api-key"), std::vector<std::string>{"sk-ant-test"});
        EXPECT_EQ(sent.header("anthropic-version"), "2023-06-01");
        EXPECT_EQ(sent.header("Content-Type"), "application/json");
        EXPECT_EQ(json::parse(sent.body), c.sent) << c.name << ": " << sent.body;
    }
    EXPECT_TRUE(gemini.requests().empty());
}

TEST_F(Relay, FailsWithoutAskingWhenTheRequestCannotBeMade) {
    start();
    const struct {
        const char* settings;
        std::string body;
        const char* error; // "" when any text will do
    } cases[] = {
        {"", hi, "No Gemini API key configured"},
        {"GEMINI_API_KEY=\nANTHROPIC_API_KEY=a-key\n", hi, "No Gemini API key configured"},
        {"AI_PROVIDER=gemini\nANTHROPIC_API_KEY=a-key\n", hi, "No Gemini API key configured"},
        {"AI_PROVIDER=anthropic\nGEMINI_API_KEY=g-key\n", hi, "No Anthropic API key configured"},
        {"AI_PROVIDER=anthropic\nANTHROPIC_API_KEY=\n", hi, "No Anthropic API key configured"},
        {"GEMINI_API_KEY=g-key\n", R"({"messages": "Hi"})", ""},
        {"GEMINI_API_KEY=g-key\n", R"({"messages": [{"content": "Hi"}]})", ""},
        {"GEMINI_API_KEY=g-key\n", R"({"messages": [{"role": "user"}]})", ""},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(server->data_dir() / ".env");
        if (*c.settings != '\0') {
            settings(c.settings);
        }
        const http_reply reply = relay(c.body);
        EXPECT_EQ(reply.status, 500) << c.settings << c.body;
        if (*c.error != '\0') {
            EXPECT_EQ(reply.body, std::string(R"({"error": ")") + c.error + "\"}") << c.settings;
        } else {
            EXPECT_NE(error_text(reply), "") << c.body << ": " << reply.body;
        }
    }
    EXPECT_TRUE(gemini.requests().empty());
    EXPECT_TRUE(anthropic.requests().empty());
}

TEST_F(Relay, AKeyPostedToTheSettingsIsUsedByTheNextRequest) {
    start();
    const auto configure = [&](const std::string& body) {
        ASSERT_EQ(post(server->port(), "/api/config", body).status, 200) << body;
    };
    configure(R"({"GEMINI_API_KEY": "first-key"})");
    ASSERT_EQ(relay(hi).status, 200);
    configure(R"({"GEMINI_API_KEY": "second-key"})");
    ASSERT_EQ(relay(hi).status, 200);
    configure(R"({"AI_PROVIDER": "anthropic", "ANTHROPIC_API_KEY": "a-key"})");
    ASSERT_EQ(relay(hi).status, 200);

    ASSERT_EQ(gemini.requests().size(), 2u);
    EXPECT_EQ(gemini.requests()[0].header("x-goog-api-key"), "first-key");
    EXPECT_EQ(gemini.requests()[1].header("x-goog-api-key"), "second-key");
    ASSERT_EQ(anthropic.requests().size(), 1u);
    EXPECT_EQ(anthropic.requests()[0].header("x-api-key"), "a-key");
}

TEST_F(Relay, EnvironmentKeysStandInForMissingOrEmptyFileKeys) {
    start({{"GEMINI_API_KEY", "env-g"}, {"ANTHROPIC_API_KEY", "env-a"}});
    const struct {
        const char* settings;
        bool gemini;
        const char* key;
    } cases[] = {
        {"", true, "env-g"},
        {"GEMINI_API_KEY=\n", true, "env-g"},
        {"GEMINI_API_KEY=file-g\n", true, "file-g"},
        {"AI_PROVIDER=anthropic\n", false, "env-a"},
        {"AI_PROVIDER=anthropic\nANTHROPIC_API_KEY=\n", false, "env-a"},
        {"AI_PROVIDER=anthropic\nANTHROPIC_API_KEY=file-a\n", false, "file-a"},
    };
    for (const auto& c : cases) {
        settings(c.settings);
        ASSERT_EQ(relay(hi).status, 200) << c.settings;
        const recorded_request sent =
            c.gemini ? gemini.requests().back() : anthropic.requests().back();
        EXPECT_EQ(sent.header(c.gemini ? "x-goog-api-key" : "x-api-key"), c.key) << c.settings;
    }
}

TEST_F(Relay, ProviderErrorsArePassedOnWithoutTheKey) {
    start();
    const std::string gemini_key = "AIza-secret-4711";
    const std::string anthropic_key = "sk-ant-secret-4711";
    const std::string gemini_settings = "GEMINI_API_KEY=" + gemini_key + "\n";
    const std::string anthropic_settings =
        "AI_PROVIDER=anthropic\nANTHROPIC_API_KEY=" + anthropic_key + "\n";
    const json echoing_error{
        {"error",
         {{"code", 400}, {"message", "API key " + gemini_key + " not valid."}, {"status", "X"}}}};
    const struct {
        std::string settings;
        scripted_answer answer;
        const char* expected; // a part of the error text
    } cases[] = {
        {gemini_settings, gemini_error(), "API key not valid. Please pass a valid API key."},
        {anthropic_settings, anthropic_error(), "invalid x-api-key"},
        {gemini_settings, {400, echoing_error.dump()}, "not valid."},
        {anthropic_settings,
         {429, R"({"type":"error","error":{"type":"rate_limit_error","message":"slow down )" +
                   anthropic_key + "\"}}"},
         "slow down"},
        // A gateway's page in some other encoding still gives a well-formed answer.
        {gemini_settings, {502, "\xFF<p>Bad gateway \xE9t\xE9</p>", "text/html"}, "Bad gateway"},
        {anthropic_settings, {200, R"({"type":"message","content":[]})"}, "content"},
        {gemini_settings, {200, R"({"promptFeedback":{"blockReason":"SAFETY"}})"}, "SAFETY"},
    };
    for (const auto& c : cases) {
        settings(c.settings);
        gemini.answer_with(c.answer);
        anthropic.answer_with(c.answer);
        const http_reply reply = relay(hi);
        EXPECT_EQ(reply.status, 500) << c.expected;
        const std::string text = error_text(reply);
        EXPECT_TRUE(contains(text, c.expected)) << c.expected << " in " << reply.body;
        EXPECT_FALSE(contains(reply.raw, gemini_key)) << reply.raw;
        EXPECT_FALSE(contains(reply.raw, anthropic_key)) << reply.raw;
    }
    EXPECT_FALSE(contains(server->errors(), gemini_key));
    EXPECT_FALSE(contains(server->errors(), anthropic_key));
}

TEST_F(Relay, SlowProvidersDoNotHoldOtherRequests) {
    start();
    settings("GEMINI_API_KEY=g-key\n");
    scripted_answer slow = gemini_success("Late");
    slow.delay = 3s;
    gemini.answer_with(slow);
    const auto began = steady::now();
    auto first = std::async(std::launch::async, [&] { return relay(hi); });
    auto second = std::async(std::launch::async, [&] { return relay(hi); });
    ASSERT_TRUE(gemini.wait_for_requests(2, 5s));

    const auto asked = steady::now();
    const http_reply books = get(server->port(), "/api/books");
    EXPECT_EQ(books.status, 200);
    EXPECT_LT(steady::now() - asked, 1s);

    for (auto* pending : {&first, &second}) {
        const http_reply reply = pending->get();
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, R"({"content": [{"text": "Late"}]})");
    }
    // The two waits overlapped instead of queueing one behind the other.
    EXPECT_LT(steady::now() - began, 5500ms);
}

// Every request is answered within the limit of its arrival, however many wait at once.
TEST_F(Relay, AProviderThatNeverAnswersFailsAfterTheTimeLimit) {
    start({{"QUILLORA_RELAY_TIME_LIMIT", "2"}});
    settings("GEMINI_API_KEY=g-key\n");
    gemini.answer_with(never_answering());
    const auto began = steady::now();
    std::vector<std::future<http_reply>> pending;
    for (int i = 0; i < 6; ++i) {
        pending.push_back(std::async(std::launch::async, [&] { return relay(hi); }));
    }
    for (auto& answer : pending) {
        const http_reply reply = answer.get();
        EXPECT_EQ(reply.status, 500);
        EXPECT_TRUE(contains(error_text(reply), "did not answer within 2 seconds")) << reply.body;
    }
    const auto waited = steady::now() - began;
    EXPECT_GE(waited, 1900ms);
    EXPECT_LT(waited, 3500ms);
}

TEST_F(Relay, AProviderThatCannotBeReachedIsAnError) {
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(free_port());
    start({{"QUILLORA_GEMINI_BASE_URL", nowhere}, {"QUILLORA_ANTHROPIC_BASE_URL", nowhere}});
    for (const char* text :
         {"GEMINI_API_KEY=g-key\n", "AI_PROVIDER=anthropic\nANTHROPIC_API_KEY=a-key\n"}) {
        settings(text);
        const auto began = steady::now();
        const http_reply reply = relay(hi);
        EXPECT_EQ(reply.status, 500) << text;
        EXPECT_TRUE(contains(error_text(reply), "cannot reach the AI provider")) << reply.body;
        EXPECT_LT(steady::now() - began, 5s);
    }
}

} // namespace
} // namespace quillora::testing
