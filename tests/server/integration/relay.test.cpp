// POST /api/messages against the real server, with local stand-ins for Gemini, Anthropic and
// an OpenAI-compatible endpoint: provider choice, the exact requests, keys, models, addresses,
// coded failures, and waits that must not hold the server.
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

// The failure answer's member `name` as text, or "" when the answer is not a failure object.
std::string failure_member(const http_reply& reply, const char* name) {
    const json body = json::parse(reply.body, nullptr, false);
    if (!body.is_object() || !body.contains("error") || !body["error"].is_string() ||
        !body.contains("code") || !body.contains(name)) {
        return "";
    }
    return body[name].is_string() ? body[name].get<std::string>() : body[name].dump();
}

std::string error_text(const http_reply& reply) {
    return failure_member(reply, "error");
}

std::string code_of(const http_reply& reply) {
    return failure_member(reply, "code");
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class Relay : public ::testing::Test {
protected:
    stand_in_provider gemini{gemini_success("From Gemini")};
    stand_in_provider anthropic{anthropic_success("From Anthropic")};
    stand_in_provider openai{openai_success("From the local model")};
    std::unique_ptr<server_process> server;

    // The settings line that points the OpenAI-compatible provider at its stand-in.
    std::string openai_address() const { return "OPENAI_BASE_URL=" + openai.base_url() + "/v1\n"; }

    // Starts the server with the stand-ins as providers; `environment` wins over the
    // defaults set here.
    void start(std::map<std::string, std::string> environment = {}) {
        environment.emplace("QUILLORA_GEMINI_BASE_URL", gemini.base_url());
        environment.emplace("QUILLORA_ANTHROPIC_BASE_URL", anthropic.base_url());
        // Keys in the environment running the tests must not count; empty means none.
        environment.emplace("GEMINI_API_KEY", "");
        environment.emplace("ANTHROPIC_API_KEY", "");
        environment.emplace("OPENAI_API_KEY", "");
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
    const std::string keys = "GEMINI_API_KEY=g-key\nANTHROPIC_API_KEY=a-key\n" + openai_address();
    const struct {
        const char* provider_line;
        stand_in_provider* asked;
        const char* reply;
    } cases[] = {
        {"", &gemini, "From Gemini"},
        {"AI_PROVIDER=gemini\n", &gemini, "From Gemini"},
        {"AI_PROVIDER=Gemini\n", &anthropic, "From Anthropic"},
        {"AI_PROVIDER=\n", &anthropic, "From Anthropic"},
        {"AI_PROVIDER=anthropic\n", &anthropic, "From Anthropic"},
        {"AI_PROVIDER=openai\n", &openai, "From the local model"},
    };
    for (const auto& c : cases) {
        // Rewritten between requests of one server: the choice is read for every request.
        settings(keys + c.provider_line);
        std::map<stand_in_provider*, std::size_t> before;
        for (stand_in_provider* each : {&gemini, &anthropic, &openai}) {
            before[each] = each->requests().size();
        }
        const http_reply reply = relay(hi);
        EXPECT_EQ(reply.status, 200) << c.provider_line;
        EXPECT_EQ(reply.body, std::string(R"({"content": [{"text": ")") + c.reply + "\"}]}")
            << c.provider_line;
        for (stand_in_provider* each : {&gemini, &anthropic, &openai}) {
            EXPECT_EQ(each->requests().size(), before[each] + (each == c.asked ? 1 : 0))
                << c.provider_line;
        }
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
        {"a conversation, the body's model not used",
         {{"model", "gemini-2.0-flash-lite"},
          {"max_tokens", 1000},
          {"system", "Be kind"},
          {"messages", conversation}},
         {{"model", "claude-sonnet-4-20250514"},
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
    const std::string openai_choice = "AI_PROVIDER=openai\n";
    const struct {
        std::string settings;
        std::string body;
        const char* code;
        const char* error; // "" when any text will do
    } cases[] = {
        {"", hi, "no-key", "No Gemini API key configured"},
        {"GEMINI_API_KEY=\nANTHROPIC_API_KEY=a-key\n", hi, "no-key",
         "No Gemini API key configured"},
        {"AI_PROVIDER=gemini\nANTHROPIC_API_KEY=a-key\n", hi, "no-key",
         "No Gemini API key configured"},
        {"AI_PROVIDER=anthropic\nGEMINI_API_KEY=g-key\n", hi, "no-key",
         "No Anthropic API key configured"},
        {"AI_PROVIDER=anthropic\nANTHROPIC_API_KEY=\n", hi, "no-key",
         "No Anthropic API key configured"},
        {"GEMINI_API_KEY=g-key\n", R"({"messages": "Hi"})", "bad-request", ""},
        {"GEMINI_API_KEY=g-key\n", R"({"messages": [{"content": "Hi"}]})", "bad-request", ""},
        {"GEMINI_API_KEY=g-key\n", R"({"messages": [{"role": "user"}]})", "bad-request", ""},
        {openai_choice + "OPENAI_API_KEY=k\n", hi, "bad-address",
         "no address is set (OPENAI_BASE_URL)"},
        // Plain http:// only to this computer; a name or user part that merely starts like it
        // is elsewhere.
        {openai_choice + "OPENAI_BASE_URL=http://192.168.1.20:8080/v1\n", hi, "bad-address",
         "the address http://192.168.1.20:8080/v1 must begin with https:// (plain http:// only "
         "for http://127.0.0.1:<port> or http://localhost:<port>)"},
        {openai_choice + "OPENAI_BASE_URL=http://localhost.example.com/v1\n", hi, "bad-address",
         ""},
        {openai_choice + "OPENAI_BASE_URL=http://localhost@example.com/v1\n", hi, "bad-address",
         ""},
        {openai_choice + "OPENAI_BASE_URL=ftp://127.0.0.1:21/v1\n", hi, "bad-address", ""},
        {openai_choice + "OPENAI_BASE_URL=https://\n", hi, "bad-address", ""},
        {openai_choice + openai_address(), R"({"messages": "Hi"})", "bad-request", ""},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(server->data_dir() / ".env");
        if (!c.settings.empty()) {
            settings(c.settings);
        }
        const http_reply reply = relay(c.body);
        EXPECT_EQ(reply.status, 500) << c.settings << c.body;
        EXPECT_EQ(code_of(reply), c.code) << c.settings << c.body << ": " << reply.body;
        if (*c.error != '\0') {
            EXPECT_EQ(error_text(reply), c.error) << c.settings;
        } else {
            EXPECT_NE(error_text(reply), "") << c.body << ": " << reply.body;
        }
    }
    std::filesystem::remove(server->data_dir() / ".env");
    EXPECT_EQ(
        relay(hi).body,
        R"({"error": "No Gemini API key configured", "code": "no-key", "provider": "gemini"})");
    EXPECT_TRUE(gemini.requests().empty());
    EXPECT_TRUE(anthropic.requests().empty());
    EXPECT_TRUE(openai.requests().empty());
}

// Each provider is sent the model its settings name, else its own default: never another
// provider's, whatever model the page's body names.
TEST_F(Relay, EachProviderAsksForTheModelItsSettingsName) {
    start();
    const std::string keys = "GEMINI_API_KEY=g\nANTHROPIC_API_KEY=a\n" + openai_address();
    const std::string body =
        R"({"model": "claude-sonnet-4-20250514", "messages": [{"role": "user", "content": "Hi"}]})";
    const auto sent_model = [](const recorded_request& sent) {
        return json::parse(sent.body).value("model",
                                            std::string("(in the address) ") + sent.target);
    };
    const struct {
        std::string settings;
        stand_in_provider* asked;
        std::string model;
    } cases[] = {
        {"", &gemini, "(in the address) " + gemini_path},
        {"GEMINI_MODEL=gemini-2.5-pro\n", &gemini,
         "(in the address) /v1beta/models/gemini-2.5-pro:generateContent"},
        {"AI_PROVIDER=anthropic\n", &anthropic, "claude-sonnet-4-20250514"},
        {"AI_PROVIDER=anthropic\nANTHROPIC_MODEL=claude-3-5-haiku-latest\n", &anthropic,
         "claude-3-5-haiku-latest"},
        {"AI_PROVIDER=openai\n", &openai, "gpt-4o-mini"},
        {"AI_PROVIDER=openai\nOPENAI_MODEL=llama3.2:3b\nGEMINI_MODEL=g\n", &openai, "llama3.2:3b"},
    };
    for (const auto& c : cases) {
        settings(keys + c.settings);
        ASSERT_EQ(relay(body).status, 200) << c.settings;
        EXPECT_EQ(sent_model(c.asked->requests().back()), c.model) << c.settings;
    }
}

TEST_F(Relay, TheOpenaiCompatibleProviderIsSentTheConversationWithAnOptionalKey) {
    start({{"OPENAI_API_KEY", "sk-from-the-environment"}});
    const std::string body = R"({"max_tokens": 300, "system": "Be brief",
        "messages": [{"role": "user", "content": "Hi"}, {"role": "assistant", "content": "Hello"}]})";
    const json sent_body = json::parse(
        R"({"model": "llama3", "max_tokens": 300, "messages": [{"role": "system", "content": "Be brief"},
        {"role": "user", "content": "Hi"}, {"role": "assistant", "content": "Hello"}]})");
    // Written as users write it: with a trailing slash, and as localhost.
    const std::string local = "http://localhost:" + std::to_string(openai.port()) + "/v1/";
    for (const std::string key : {"", "sk-local-1"}) {
        settings("AI_PROVIDER=openai\nOPENAI_MODEL=llama3\nOPENAI_BASE_URL=" + local +
                 "\nOPENAI_API_KEY=" + key + "\n");
        const http_reply reply = relay(body);
        EXPECT_EQ(reply.status, 200) << key;
        EXPECT_EQ(reply.body, R"({"content": [{"text": "From the local model"}]})");
        const recorded_request sent = openai.requests().back();
        EXPECT_EQ(sent.method, "POST");
        EXPECT_EQ(sent.target, "/v1/chat/completions");
        EXPECT_EQ(sent.header("Content-Type"), "application/json");
        // No key from the environment: a key made for one service never travels to another.
        EXPECT_EQ(sent.all("Authorization"), key.empty()
                                                 ? std::vector<std::string>{}
                                                 : std::vector<std::string>{"Bearer " + key});
        EXPECT_EQ(json::parse(sent.body), sent_body);
    }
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
    configure(json{
        {"AI_PROVIDER", "openai"},
        {"OPENAI_BASE_URL", openai.base_url() + "/v1"},
        {"OPENAI_MODEL",
         "qwen"}}.dump());
    ASSERT_EQ(relay(hi).status, 200);

    ASSERT_EQ(gemini.requests().size(), 2u);
    EXPECT_EQ(gemini.requests()[0].header("x-goog-api-key"), "first-key");
    EXPECT_EQ(gemini.requests()[1].header("x-goog-api-key"), "second-key");
    ASSERT_EQ(anthropic.requests().size(), 1u);
    EXPECT_EQ(anthropic.requests()[0].header("x-api-key"), "a-key");
    ASSERT_EQ(openai.requests().size(), 1u);
    EXPECT_EQ(json::parse(openai.requests()[0].body)["model"], "qwen");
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

TEST_F(Relay, ProviderErrorsArePassedOnCodedAndWithoutTheKey) {
    start();
    const std::string gemini_key = "AIza-secret-4711";
    const std::string anthropic_key = "sk-ant-secret-4711";
    const std::string openai_key = "sk-local-secret-4711";
    const std::string all_keys = "GEMINI_API_KEY=" + gemini_key +
                                 "\nANTHROPIC_API_KEY=" + anthropic_key +
                                 "\nOPENAI_API_KEY=" + openai_key + "\n" + openai_address();
    const std::string gemini_settings = all_keys;
    const std::string anthropic_settings = all_keys + "AI_PROVIDER=anthropic\n";
    const std::string openai_settings = all_keys + "AI_PROVIDER=openai\n";
    const json echoing_error{
        {"error",
         {{"code", 400}, {"message", "API key " + gemini_key + " not valid."}, {"status", "X"}}}};
    const struct {
        std::string settings;
        scripted_answer answer;
        const char* expected; // a part of the error text
        const char* code;
        const char* status; // "" when the answer has none
    } cases[] = {
        {gemini_settings, gemini_error(), "API key not valid. Please pass a valid API key.",
         "refused", "400"},
        {anthropic_settings, anthropic_error(), "authentication_error: invalid x-api-key",
         "refused", "401"},
        {openai_settings, openai_error(), "invalid_request_error: Incorrect API key provided",
         "refused", "401"},
        {gemini_settings, {400, echoing_error.dump()}, "not valid.", "refused", "400"},
        {anthropic_settings,
         {429, R"({"type":"error","error":{"type":"rate_limit_error","message":"slow down )" +
                   anthropic_key + "\"}}"},
         "slow down",
         "refused",
         "429"},
        {openai_settings, openai_echoing_key("key {key} has no credit", 402), "has no credit",
         "refused", "402"},
        {openai_settings, openai_echoing_key("Your key is {key}"), "Your key is [redacted]", "",
         ""},
        // A gateway's page in some other encoding still gives a well-formed answer.
        {gemini_settings,
         {502, "\xFF<p>Bad gateway \xE9t\xE9</p>", "text/html"},
         "Bad gateway",
         "refused",
         "502"},
        {gemini_settings,
         {200, R"({"promptFeedback":{"blockReason":"SAFETY"}})"},
         "SAFETY",
         "refused",
         ""},
        {gemini_settings,
         {200, "<html>a portal</html>", "text/html"},
         "not JSON",
         "unreadable",
         ""},
        {anthropic_settings,
         {200, R"({"type":"message","content":[]})"},
         "content",
         "unreadable",
         ""},
        {openai_settings,
         {200, R"({"object":"chat.completion","choices":[]})"},
         "no choices",
         "unreadable",
         ""},
    };
    for (const auto& c : cases) {
        settings(c.settings);
        for (stand_in_provider* each : {&gemini, &anthropic, &openai}) {
            each->answer_with(c.answer);
        }
        const http_reply reply = relay(hi);
        const std::string raw = reply.raw;
        EXPECT_FALSE(contains(raw, gemini_key) || contains(raw, anthropic_key) ||
                     contains(raw, openai_key))
            << raw;
        if (*c.code == '\0') { // a success that echoes the key
            EXPECT_EQ(reply.status, 200);
            EXPECT_TRUE(contains(reply.body, c.expected)) << reply.body;
            continue;
        }
        EXPECT_EQ(reply.status, 500) << c.expected;
        EXPECT_TRUE(contains(error_text(reply), c.expected)) << c.expected << " in " << reply.body;
        EXPECT_EQ(code_of(reply), c.code) << reply.body;
        EXPECT_EQ(failure_member(reply, "status"), c.status) << reply.body;
    }
    for (const std::string& key : {gemini_key, anthropic_key, openai_key}) {
        EXPECT_FALSE(contains(server->errors(), key));
    }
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
        EXPECT_EQ(code_of(reply), "timeout");
    }
    const auto waited = steady::now() - began;
    EXPECT_GE(waited, 1900ms);
    EXPECT_LT(waited, 3500ms);
}

TEST_F(Relay, AProviderThatCannotBeReachedIsAnError) {
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(free_port());
    start({{"QUILLORA_GEMINI_BASE_URL", nowhere}, {"QUILLORA_ANTHROPIC_BASE_URL", nowhere}});
    for (const std::string& text : std::vector<std::string>{
             "GEMINI_API_KEY=g-key\n", "AI_PROVIDER=anthropic\nANTHROPIC_API_KEY=a-key\n",
             "AI_PROVIDER=openai\nOPENAI_BASE_URL=" + nowhere + "/v1\n"}) {
        settings(text);
        const auto began = steady::now();
        const http_reply reply = relay(hi);
        EXPECT_EQ(reply.status, 500) << text;
        EXPECT_TRUE(contains(error_text(reply), "cannot reach the AI provider")) << reply.body;
        EXPECT_EQ(code_of(reply), "unreachable") << reply.body;
        EXPECT_LT(steady::now() - began, 5s);
    }
}

// Anthropic's and the OpenAI-compatible provider's time limit, as Gemini's above.
TEST_F(Relay, EveryProviderThatNeverAnswersTimesOut) {
    start({{"QUILLORA_RELAY_TIME_LIMIT", "1"}});
    for (const std::string& text :
         std::vector<std::string>{"AI_PROVIDER=anthropic\nANTHROPIC_API_KEY=a-key\n",
                                  "AI_PROVIDER=openai\n" + openai_address()}) {
        settings(text);
        anthropic.answer_with(never_answering());
        openai.answer_with(never_answering());
        const http_reply reply = relay(hi);
        EXPECT_EQ(reply.status, 500) << text;
        EXPECT_EQ(code_of(reply), "timeout") << reply.body;
        EXPECT_EQ(failure_member(reply, "provider"),
                  text.find("openai") != std::string::npos ? "openai" : "anthropic");
    }
}

} // namespace
} // namespace quillora::testing
