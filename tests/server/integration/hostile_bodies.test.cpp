// Hostile requests against the real server: bodies nested, long or wide beyond any page's,
// a doubled Host or Origin, and AI providers whose answers carry a key or a flood. The
// server must answer each, stay up, and change nothing.
#include "data_files.hpp"
#include "expected_answers.hpp"
#include "server_process.hpp"
#include "stand_in_provider.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using namespace std::chrono_literals;
using steady = std::chrono::steady_clock;

constexpr std::size_t depth_limit = 32;
constexpr std::size_t text_limit = 1024 * 1024;
constexpr std::size_t member_limit = 10'000;

// `levels` arrays inside one another, the innermost empty.
std::string nested(std::size_t levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

// `levels` objects inside one another, each the member "a" of the one around it.
std::string deep_objects(std::size_t levels) {
    std::string text;
    for (std::size_t i = 0; i < levels; ++i) {
        text += R"({"a": )";
    }
    return text + "1" + std::string(levels, '}');
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class HostileBodies : public ::testing::Test {
protected:
    void SetUp() override {
        write_file(server_.data_dir() / "books.csv", books_header + "Dune,,,,,,1,\r\n");
        write_file(server_.data_dir() / "movies.csv", movies_header);
        write_file(server_.data_dir() / "logs" / "kept.md", "kept");
        write_file(server_.data_dir() / ".env", "USER_NAME=Ann\n");
    }

    // Posts `body`, expects it refused with an error naming `reason`, and the server still
    // up with its data untouched.
    void expect_refused(const std::string& target, const std::string& body,
                        const std::string& reason) {
        const auto before = snapshot(server_.data_dir());
        const http_reply reply = post(server_.port(), target, body);
        const std::string error = expect_failure(reply);
        EXPECT_TRUE(contains(error, reason)) << target << ": " << error;
        EXPECT_TRUE(server_.running()) << target;
        EXPECT_EQ(snapshot(server_.data_dir()), before) << target;
        EXPECT_EQ(get(server_.port(), "/api/config").status, 200) << target;
    }

    server_process server_;
};

TEST_F(HostileBodies, DeepNestingIsRefusedOnEveryRouteAndTheServerStaysUp) {
    const std::string deep = nested(100'000);
    const std::string reason = "nests arrays and objects deeper than 32 levels";
    const struct {
        const char* target;
        std::string body;
    } cases[] = {
        {"/api/config", R"({"USER_NAME": )" + deep + "}"},
        {"/api/books", R"({"book": {"title": )" + deep + R"(, "id": "2"}, "action": "add"})"},
        {"/api/books", R"({"book": {"title": "Emma", "id": "1"}, "action": )" + deep + "}"},
        {"/api/books", R"({"action": "import", "books": [{"title": )" + deep + "}]}"},
        {"/api/movies", R"({"movie": {"director": )" + deep + R"(}, "action": "add"})"},
        {"/api/setup", R"({"userName": )" + deep + "}"},
        {"/api/logs", R"({"path": "logs/new.md", "content": )" + deep + "}"},
        {"/api/messages", R"({"messages": [{"role": "user", "content": )" + deep + "}]}"},
        {"/api/config", deep},
        {"/api/config", deep_objects(100'000)},
    };
    for (const auto& test : cases) {
        expect_refused(test.target, test.body, reason);
    }
}

TEST_F(HostileBodies, NestingUpToTheLimitIsTaken) {
    // The body is level 1, the book 2, and so the title's arrays reach level 32.
    const std::string title = nested(depth_limit - 2);
    EXPECT_EQ(post(server_.port(), "/api/books",
                   R"({"book": {"title": )" + title + R"(, "id": "2"}, "action": "add"})")
                  .body,
              success);
    EXPECT_EQ(read_file(server_.data_dir() / "books.csv"),
              books_header + title + ",,,,,,2,\r\n" + "Dune,,,,,,1,\r\n");

    expect_refused("/api/books",
                   R"({"book": {"title": )" + nested(depth_limit - 1) +
                       R"(, "id": "3"}, "action": "add"})",
                   "deeper than 32 levels");
}

TEST_F(HostileBodies, TextsLongerThanAMebibyteAreRefused) {
    const std::string longest(text_limit, 'a');
    const std::string too_long(text_limit + 1, 'a');
    const std::string reason = "has a text longer than 1048576 bytes";
    expect_refused("/api/books",
                   R"({"book": {"title": ")" + too_long + R"(", "id": "2"}, "action": "add"})",
                   reason);
    expect_refused("/api/logs", R"({"path": "logs/new.md", "content": ")" + too_long + "\"}",
                   reason);
    expect_refused("/api/config", R"({"USER_NAME": ")" + too_long + "\"}", reason);
    expect_refused("/api/setup", R"({"userName": ")" + too_long + "\"}", reason);
    expect_refused("/api/messages",
                   R"({"messages": [{"role": "user", "content": ")" + too_long + "\"}]}", reason);
    // A member name counts as a text too.
    expect_refused("/api/books", R"({")" + too_long + R"(": 1, "book": {"id": "2"}})", reason);

    // Up to the limit, a text is stored whole.
    ASSERT_EQ(post(server_.port(), "/api/logs",
                   R"({"path": "logs/long.md", "content": ")" + longest + "\"}")
                  .body,
              success);
    EXPECT_EQ(read_file(server_.data_dir() / "logs" / "long.md"), longest);
}

TEST_F(HostileBodies, StoredValuesLongerThanAMebibyteAreRefused) {
    // Each text is within the limit, but the value stored for the field is not.
    const std::string half(text_limit / 2 + 1, 'a');
    const std::string two_halves = "[\"" + half + "\", \"" + half + "\"]";
    const std::string reason = "longer than the 1048576 bytes a stored value may have";
    expect_refused("/api/books",
                   R"({"book": {"title": )" + two_halves + R"(, "id": "2"}, "action": "add"})",
                   reason);
    expect_refused("/api/books",
                   R"({"action": "import", "books": [{"title": "A"}, {"author": )" + two_halves +
                       "}]}",
                   reason);
    expect_refused("/api/config", R"({"USER_NAME": )" + two_halves + "}", reason);
    expect_refused("/api/setup", R"({"userName": )" + two_halves + "}", reason);
}

TEST_F(HostileBodies, ObjectsWiderThanTheLimitAreRefused) {
    const auto wide = [](std::size_t members) {
        std::string object = "{";
        for (std::size_t i = 0; i < members; ++i) {
            object += (i == 0 ? "\"k" : ", \"k") + std::to_string(i) + "\": 0";
        }
        return object + "}";
    };
    // The wide object is a member the log keeps, which the table never stores. A repeated
    // name is one member: its last value counts, in its first place.
    const std::string widest = wide(member_limit - 2);
    const std::string at_limit =
        widest.substr(0, widest.size() - 1) + R"(, "a": 0, "k5": 1, "b": 0)";
    ASSERT_EQ(post(server_.port(), "/api/books",
                   R"({"book": {"title": "Wide", "notes": )" + at_limit +
                       R"(}, "id": "7", "title": "Widest"}})")
                  .body,
              success);
    EXPECT_EQ(read_file(server_.data_dir() / "books.csv"),
              books_header + "Widest,,,,,,7,\r\n" + "Dune,,,,,,1,\r\n");

    expect_refused("/api/books",
                   R"({"book": {"title": "Wide", "id": "8", "notes": )" + at_limit +
                       R"(, "c": 0}}})",
                   "has an object of more than 10000 members");
}

TEST_F(HostileBodies, WideObjectsTakeLinearTime) {
    // 90 books of almost 10,000 members each, some 11 MB: the members are placed without
    // searching all names before each, which would take billions of comparisons.
    std::string members;
    for (std::size_t i = 0; i < member_limit - 2; ++i) {
        members += "\"k" + std::to_string(i) + "\": 0, ";
    }
    std::string body = R"({"action": "import", "books": [)";
    for (int book = 0; book < 90; ++book) {
        body += (book == 0 ? R"({"notes": {)" : R"(, {"notes": {)") + members +
                R"("end": 0}, "title": "B)" + std::to_string(book) + R"(", "id": ")" +
                std::to_string(book) + "\"}";
    }
    body += "]}";
    const auto began = steady::now();
    EXPECT_EQ(post(server_.port(), "/api/books", body).body, success);
    // Far above a linear parse even sanitized on a busy machine; the fault takes many minutes.
    EXPECT_LT(steady::now() - began, 60s);
    const std::string table = read_file(server_.data_dir() / "books.csv");
    EXPECT_TRUE(table.starts_with(books_header + "B0,,,,,,0,\r\nB1,,,,,,1,\r\n"))
        << table.substr(0, 200);
    EXPECT_TRUE(table.ends_with("B89,,,,,,89,\r\n"));
}

// Peak resident memory of a process, in bytes.
std::size_t peak_memory(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            return std::stoul(line.substr(6)) * 1024; // in kB
        }
    }
    ADD_FAILURE() << "no VmHWM for " << pid;
    return 0;
}

TEST_F(HostileBodies, BodiesOfMoreThanAMillionValuesAreRefused) {
    // Each value takes 30 to 80 bytes once built: 32 MiB of tiny ones would take a gigabyte.
    const std::size_t body_limit = 32 * 1024 * 1024;
    for (const std::string unit : {"0,", "\"\",", "{},", "[],"}) {
        std::string body = "[";
        while (body.size() + unit.size() < body_limit) {
            body += unit;
        }
        body.back() = ']';
        expect_refused("/api/books", body, "has more than 1000000 values");
    }
    EXPECT_LT(peak_memory(server_.pid()), 320u * 1024 * 1024);

    // The log's members are not stored in the table.
    std::string zeros = R"({"book": {"id": "2", "notes": [0)";
    for (int i = 1; i < 999'996; ++i) {
        zeros += ",0";
    }
    EXPECT_EQ(post(server_.port(), "/api/books", zeros + "]}}").body, success);
    expect_refused("/api/books", zeros + ",0]}}", "has more than 1000000 values");
}

TEST_F(HostileBodies, InvalidJsonIsStillDroppedWithoutAnAnswer) {
    for (const std::string& body : {std::string("{\"a\": ]"), nested(depth_limit).substr(0, 40)}) {
        const http_reply reply = post(server_.port(), "/api/books", body);
        EXPECT_FALSE(reply.answered) << reply.raw.substr(0, 200);
        EXPECT_TRUE(server_.running());
    }
    // The refusal comes as soon as the text goes too deep, before the rest of it is seen:
    // whether it would have been JSON at all can't matter.
    expect_refused("/api/books", nested(100'000).substr(0, 100'000), "deeper than 32 levels");
    EXPECT_EQ(
        get(server_.port(), "/api/books").body,
        R"([{"title": "Dune", "author": "", "year": "", "my_rating": "", "date_finished": "", "recommended_by": "", "id": "1", "summary_path": ""}])");
}

// RFC 9112 section 3.2: a request with more than one Host is a bad request, whichever of
// them names this server; so is one with more than one Origin.
class DoubledHeaders : public ::testing::Test {
protected:
    void SetUp() override { std::ofstream(server_.page_dir() / "index.html") << "page"; }

    http_reply send(const std::string& method, const std::string& target,
                    const std::string& headers, const std::string& body = "") {
        return exchange(
            server_.port(),
            method + " " + target + " HTTP/1.1\r\n" + headers +
                (body.empty() ? "" : "Content-Length: " + std::to_string(body.size()) + "\r\n") +
                "\r\n" + body);
    }

    void expect_bad_request(const http_reply& reply, const std::string& what,
                            const std::string& context) {
        EXPECT_EQ(reply.status_line, "HTTP/1.0 400 Bad Request") << context;
        EXPECT_EQ(reply.all("Access-Control-Allow-Origin"),
                  std::vector<std::string>{"http://localhost:" + std::to_string(server_.port())})
            << context;
        EXPECT_TRUE(contains(reply.body, "more than one " + what + " header")) << context;
        EXPECT_FALSE(contains(reply.body, "page")) << context;
    }

    server_process server_;
};

TEST_F(DoubledHeaders, TwoHostHeadersAreABadRequest) {
    const std::string own = "Host: " + server_.host() + "\r\n";
    const std::string other_own = "Host: 127.0.0.1:" + std::to_string(server_.port()) + "\r\n";
    const std::string foreign = "Host: evil.example:" + std::to_string(server_.port()) + "\r\n";
    const std::string book = R"({"book": {"title": "Emma", "id": "2"}, "action": "add"})";
    const std::string lower_case = "hOsT: evil.example\r\n";
    for (const std::string& hosts : {own + foreign, foreign + own, own + own, own + other_own,
                                     own + foreign + own, own + lower_case, own + "Host:\r\n"}) {
        for (const std::string method : {"GET", "HEAD", "OPTIONS"}) {
            const std::size_t logged = server_.errors().size();
            const http_reply reply = send(method, "/index.html", hosts);
            EXPECT_EQ(reply.status, 400) << method << "\n" << hosts;
            EXPECT_NE(
                server_.errors().find("refused: request has more than one Host header", logged),
                std::string::npos)
                << hosts;
        }
        expect_bad_request(send("GET", "/index.html", hosts), "Host", hosts);
        expect_bad_request(send("GET", "/api/books", hosts), "Host", hosts);
        expect_bad_request(send("POST", "/api/books", hosts, book), "Host", hosts);
    }
    EXPECT_FALSE(fs::exists(server_.data_dir() / "books.csv"));
    // One Host is served as before.
    EXPECT_EQ(send("GET", "/index.html", own).body, "page");
}

TEST_F(DoubledHeaders, TwoOriginHeadersAreABadRequest) {
    const std::string host = "Host: " + server_.host() + "\r\n";
    const std::string own = "Origin: http://localhost:" + std::to_string(server_.port()) + "\r\n";
    const std::string foreign = "Origin: http://evil.example\r\n";
    const std::string book = R"({"book": {"title": "Emma", "id": "2"}, "action": "add"})";
    for (const std::string& origins : {own + foreign, foreign + own, own + own}) {
        expect_bad_request(send("POST", "/api/books", host + origins, book), "Origin", origins);
        expect_bad_request(send("GET", "/index.html", host + origins), "Origin", origins);
    }
    EXPECT_FALSE(fs::exists(server_.data_dir() / "books.csv"));
    EXPECT_EQ(send("POST", "/api/books", host + own, book).body, success);
}

// The relay with stand-ins for both providers, each able to echo the key it was sent or to
// answer with megabytes.
class HostileProviders : public ::testing::Test {
protected:
    stand_in_provider gemini{gemini_success("From Gemini")};
    stand_in_provider anthropic{anthropic_success("From Anthropic")};
    std::unique_ptr<server_process> server;

    const std::string gemini_key = "AIza-hostile-4711";
    const std::string anthropic_key = "sk-ant-hostile-0815";

    // Starts the server with the stand-ins as providers and `environment` added.
    void start(std::map<std::string, std::string> environment = {}) {
        environment.emplace("QUILLORA_GEMINI_BASE_URL", gemini.base_url());
        environment.emplace("QUILLORA_ANTHROPIC_BASE_URL", anthropic.base_url());
        environment.emplace("GEMINI_API_KEY", "");
        environment.emplace("ANTHROPIC_API_KEY", "");
        server_options options;
        options.environment = std::move(environment);
        server = std::make_unique<server_process>(std::move(options));
    }

    void settings(const std::string& text) { write_file(server->data_dir() / ".env", text); }

    http_reply relay() {
        return post(server->port(), "/api/messages",
                    R"({"messages": [{"role": "user", "content": "Hi"}]})");
    }

    // Neither key anywhere in the answer, nor in what the server printed.
    void expect_no_key(const http_reply& reply, const std::string& context) {
        EXPECT_FALSE(contains(reply.raw, gemini_key)) << context << ": " << reply.raw;
        EXPECT_FALSE(contains(reply.raw, anthropic_key)) << context << ": " << reply.raw;
        EXPECT_FALSE(contains(server->errors(), gemini_key)) << context;
        EXPECT_FALSE(contains(server->errors(), anthropic_key)) << context;
    }
};

TEST_F(HostileProviders, KeysInAReplyAreRedacted) {
    start();
    const std::string both_keys =
        "GEMINI_API_KEY=" + gemini_key + "\nANTHROPIC_API_KEY=" + anthropic_key + "\n";
    const std::string text = "Your key is {key}; the other one is ";

    settings(both_keys);
    gemini.answer_with(gemini_echoing_key(text + anthropic_key + "."));
    http_reply reply = relay();
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body,
              R"({"content": [{"text": "Your key is [redacted]; the other one is [redacted]."}]})");
    expect_no_key(reply, "Gemini");

    settings(both_keys + "AI_PROVIDER=anthropic\n");
    anthropic.answer_with(anthropic_echoing_key(text + gemini_key + gemini_key + "!"));
    reply = relay();
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(
        reply.body,
        R"({"content": [{"text": "Your key is [redacted]; the other one is [redacted][redacted]!"}]})");
    expect_no_key(reply, "Anthropic");
}

TEST_F(HostileProviders, KeysFromTheEnvironmentAreRedactedToo) {
    start({{"GEMINI_API_KEY", gemini_key}, {"ANTHROPIC_API_KEY", anthropic_key}});
    settings("");
    gemini.answer_with(gemini_echoing_key("{key} and " + anthropic_key));
    http_reply reply = relay();
    EXPECT_EQ(reply.body, R"({"content": [{"text": "[redacted] and [redacted]"}]})");
    expect_no_key(reply, "success");

    gemini.answer_with(gemini_echoing_key("key {key} and " + anthropic_key + " refused", 400));
    reply = relay();
    EXPECT_EQ(expect_relay_failure(reply),
              "INVALID_ARGUMENT: key [redacted] and [redacted] refused");
    expect_no_key(reply, "error");
}

TEST_F(HostileProviders, TheOtherProvidersKeyInAnErrorIsRedacted) {
    start();
    settings("AI_PROVIDER=anthropic\nANTHROPIC_API_KEY=" + anthropic_key +
             "\nGEMINI_API_KEY=" + gemini_key + "\n");
    anthropic.answer_with(
        anthropic_echoing_key("neither {key} nor " + gemini_key + " is valid", 401));
    const http_reply reply = relay();
    EXPECT_EQ(expect_relay_failure(reply), "invalid_request_error: neither "
                                           "[redacted] nor [redacted] is valid");
    expect_no_key(reply, "Anthropic");
}

TEST_F(HostileProviders, AFloodedErrorIsCutShortAndPassedOnShortened) {
    start();
    settings("GEMINI_API_KEY=" + gemini_key + "\n");
    for (const int status : {502, 400}) {
        gemini.answer_with(flood(status, 8 * 1024 * 1024));
        const auto began = steady::now();
        const http_reply reply = relay();
        EXPECT_LT(steady::now() - began, 3s) << status;
        const std::string error = expect_relay_failure(reply);
        const std::string start_of_error = std::string("<html><body><h1>Bad gateway</h1><p>");
        EXPECT_TRUE(error.starts_with(start_of_error + "xxxx")) << error.substr(0, 100);
        EXPECT_TRUE(error.ends_with("xxx\xE2\x80\xA6")) << error.substr(error.size() - 20);
        EXPECT_EQ(error.size(), 2048u + 3) << status;
        EXPECT_LT(reply.raw.size(), 4096u) << status;
    }
    EXPECT_TRUE(server->running());
}

TEST_F(HostileProviders, AFloodedReplyIsAnError) {
    start();
    settings("AI_PROVIDER=anthropic\nANTHROPIC_API_KEY=" + anthropic_key + "\n");
    anthropic.answer_with(anthropic_success(std::string(8 * 1024 * 1024, 'w')));
    const auto began = steady::now();
    const http_reply reply = relay();
    EXPECT_LT(steady::now() - began, 3s);
    EXPECT_EQ(expect_relay_failure(reply), "Anthropic's answer is longer than 1048576 bytes");

    // A reply within the limit is passed on whole.
    const std::string long_text(900 * 1024, 'w');
    anthropic.answer_with(anthropic_success(long_text));
    EXPECT_EQ(relay().body, R"({"content": [{"text": ")" + long_text + R"("}]})");
}

TEST_F(HostileProviders, ADeeplyNestedAnswerIsNoJson) {
    start();
    settings("GEMINI_API_KEY=" + gemini_key + "\n");
    gemini.answer_with({200, nested(500'000)});
    const http_reply reply = relay();
    EXPECT_EQ(expect_relay_failure(reply), "Gemini answered something that is not JSON");
    EXPECT_TRUE(server->running());

    gemini.answer_with({400, R"({"error": )" + nested(500'000) + "}"});
    const std::string error = expect_relay_failure(relay());
    EXPECT_TRUE(error.starts_with("{\"error\": [[[[")) << error.substr(0, 100);
    EXPECT_EQ(count_of(error, "["), 2048u - std::string("{\"error\": ").size());
    EXPECT_TRUE(server->running());
}

} // namespace
} // namespace quillora::testing
