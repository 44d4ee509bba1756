// Request dispatch: API routes, files, OPTIONS, HEAD, unknown POST targets, other methods.
#include "data_files.hpp"
#include "server_process.hpp"

#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string origin_of(const server_process& server) {
    return "http://localhost:" + std::to_string(server.port());
}

// A request with a correct Host header and no body.
std::string request(const server_process& server, const std::string& method,
                    const std::string& target, const std::string& extra_headers = "") {
    return method + " " + target + " HTTP/1.1\r\nHost: " + server.host() + "\r\n" + extra_headers +
           "\r\n";
}

// Lines joined by CRLF, as in an HTTP header block.
std::string crlf_lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += (text.empty() ? "" : "\r\n") + line;
    }
    return text;
}

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

const std::string books_text = "title,author,year\r\nDune,Frank Herbert,1965\r\n";
const std::string new_book = R"({"book": {"title": "Emma", "id": "2"}, "action": "add"})";

TEST(Routing, EveryAnswerNamesTheServersOwnOriginOnce) {
    server_process server;
    fs::create_directories(server.page_dir() / "sub");
    const std::string origin = origin_of(server);
    const http_reply replies[] = {
        get(server.port(), "/api/books"),
        get(server.port(), "/missing.html"),
        get(server.port(), "/sub"),
        get(server.port(), "/sub/"),
        post(server.port(), "/api/book", "{}"),
        post(server.port(), "/api/books", "[]"),
        exchange(server.port(), request(server, "OPTIONS", "/anything")),
        exchange(server.port(), request(server, "PUT", "/api/books")),
        exchange(server.port(), request(server, "HEAD", "/")),
        exchange(server.port(), "GET / HTTP/1.1\r\nHost: evil.example:80\r\n\r\n"),
        exchange(server.port(), "NOT A REQUEST\r\n\r\n"),
    };
    for (const http_reply& reply : replies) {
        ASSERT_TRUE(reply.answered);
        EXPECT_EQ(reply.all("Access-Control-Allow-Origin"), std::vector<std::string>{origin})
            << reply.status_line;
    }
}

TEST(Routing, ApiAnswerHasTheFixedHeaderBlockAndAsciiJsonText) {
    server_process server;
    write_file(server.data_dir() / "books.csv",
               "title,author,year\r\nCaf\xC3\xA9 \xF0\x9F\x98\x80,\"Say \"\"hi\"\"\\\",2001\r\n");

    const http_reply reply = get(server.port(), "/api/books");

    const std::string date = reply.header("Date");
    EXPECT_TRUE(std::regex_match(
        date, std::regex(R"([A-Z][a-z]{2}, \d{2} [A-Z][a-z]{2} \d{4} \d{2}:\d{2}:\d{2} GMT)")))
        << date;
    EXPECT_EQ(reply.raw,
              crlf_lines({"HTTP/1.0 200 OK", "Server: quillora-server", "Date: " + date,
                          "Access-Control-Allow-Origin: " + origin_of(server),
                          "Content-Type: application/json", "",
                          R"([{"title": "Caf\u00e9 \ud83d\ude00", "author": "Say \"hi\"\\", )"
                          R"("year": "2001"}])"}));
}

TEST(Routing, PostAnswersSuccessOrTheFailureObject) {
    server_process server;

    const http_reply added = post(server.port(), "/api/books", new_book);
    EXPECT_EQ(added.status_line, "HTTP/1.0 200 OK");
    EXPECT_EQ(added.header("Content-Type"), "application/json");
    EXPECT_TRUE(added.all("Content-Length").empty());
    EXPECT_EQ(added.body, R"({"success": true})");
    EXPECT_NE(read_file(server.data_dir() / "books.csv").find("Emma"), std::string::npos);

    const http_reply refused = post(server.port(), "/api/books", R"(["not", "an object"])");
    EXPECT_EQ(refused.status_line, "HTTP/1.0 500 Internal Server Error");
    EXPECT_EQ(refused.header("Content-Type"), "application/json");
    EXPECT_TRUE(refused.all("Content-Length").empty());
    EXPECT_EQ(refused.body, R"({"error": "request body must be a JSON object"})");
}

TEST(Routing, FailureTextIsWrittenAsAsciiJson) {
    // The failure names the table's path, which here holds characters outside ASCII.
    temporary_folder scratch;
    const fs::path data_dir = scratch.path() / "d\xC3\xA4t\xC3\xA4 \xF0\x9F\x93\x9A";
    fs::create_directories(data_dir / "books.csv"); // a folder: the table can't be read
    server_options options;
    options.port = free_port();
    options.arguments = {"--data-dir", data_dir.string(), "--port", std::to_string(*options.port)};
    server_process server(options);

    const http_reply reply = post(server.port(), "/api/books", new_book);

    EXPECT_EQ(reply.status, 500);
    EXPECT_TRUE(reply.body.starts_with(R"({"error": ")")) << reply.body;
    EXPECT_TRUE(reply.body.ends_with(R"("})")) << reply.body;
    EXPECT_NE(reply.body.find(R"(d\u00e4t\u00e4 \ud83d\udcda)"), std::string::npos) << reply.body;
    for (const char c : reply.body) {
        ASSERT_TRUE(static_cast<unsigned char>(c) < 0x80) << reply.body;
    }
}

TEST(Routing, ApiTargetsCompareExactlyElseTheyAreFileLookups) {
    server_process server;
    // A page file in the API's place shows which requests were file lookups.
    write_file(server.page_dir() / "api" / "books", "a page file");
    write_file(server.page_dir() / "page-files.txt", "index.html\napi/books\n");

    const http_reply api = get(server.port(), "/api/books");
    EXPECT_EQ(api.header("Content-Type"), "application/json");
    EXPECT_EQ(api.body, "[]");

    const http_reply with_query = get(server.port(), "/api/books?x=1");
    EXPECT_EQ(with_query.status, 200);
    EXPECT_EQ(with_query.body, "a page file");

    const http_reply head = exchange(server.port(), request(server, "HEAD", "/api/books"));
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.header("Content-Length"), "11");
    EXPECT_EQ(head.body, "");

    for (const std::string target : {"/api/books/", "/API/books", "/api/movies/", "/api/logs?"}) {
        const http_reply reply = get(server.port(), target);
        EXPECT_EQ(reply.status, 404) << target;
        EXPECT_EQ(reply.header("Content-Type"), "text/html; charset=utf-8") << target;
    }
}

TEST(Routing, PostToAnUnknownTargetIs404WithoutReadingTheBody) {
    server_process server;
    for (const std::string target : {"/api/book", "/api/books/", "/api/books?x=1", "/"}) {
        // The body is announced but never sent: reading it would stall until the time limit.
        client_connection client(server.port());
        client.send(request(server, "POST", target, "Content-Length: 100\r\n"));
        const auto reply = client.read_until_close(3s);
        ASSERT_TRUE(reply) << target;
        EXPECT_EQ(reply->status_line, "HTTP/1.0 404 Not Found") << target;
        EXPECT_EQ(reply->body, "") << target;
        EXPECT_TRUE(reply->all("Content-Type").empty()) << target;
    }
    EXPECT_FALSE(fs::exists(server.data_dir() / "books.csv"));
}

TEST(Routing, OptionsOnAnyTargetGrantsTheMethodsAndHeaders) {
    server_process server;
    for (const std::string target : {"/", "/api/books", "/api/setup", "/no/such/thing", "*"}) {
        client_connection client(server.port());
        client.send(request(server, "OPTIONS", target,
                            "Origin: http://elsewhere.example\r\nContent-Length: 100\r\n"));
        const auto reply = client.read_until_close(3s);
        ASSERT_TRUE(reply) << target;
        EXPECT_EQ(reply->status_line, "HTTP/1.0 200 OK") << target;
        EXPECT_EQ(reply->all("Access-Control-Allow-Methods"),
                  std::vector<std::string>{"GET, POST, OPTIONS"})
            << target;
        EXPECT_EQ(reply->all("Access-Control-Allow-Headers"),
                  std::vector<std::string>{"Content-Type"})
            << target;
        EXPECT_EQ(reply->body, "") << target;
    }
}

TEST(Routing, OtherMethodsAre501WithoutReadingTheBody) {
    server_process server;
    write_file(server.data_dir() / "books.csv", books_text);
    for (const std::string method : {"PUT", "DELETE", "PATCH", "PROPFIND"}) {
        client_connection client(server.port());
        client.send(request(server, method, "/api/books", "Content-Length: 100\r\n"));
        const auto reply = client.read_until_close(3s);
        ASSERT_TRUE(reply) << method;
        EXPECT_EQ(reply->status_line, "HTTP/1.0 501 Not Implemented") << method;
        EXPECT_EQ(reply->header("Content-Type"), "text/html; charset=utf-8") << method;
        EXPECT_NE(reply->body.find("501"), std::string::npos) << method;
    }
    EXPECT_EQ(read_file(server.data_dir() / "books.csv"), books_text);
}

TEST(Routing, PostWhoseBodyCannotBeReadGetsNoAnswerAndChangesNothing) {
    struct unreadable_post {
        const char* name;
        std::string head_and_body;
        bool hang_up; // the client closes its side after sending
    };
    const std::string body = new_book;
    const unreadable_post cases[] = {
        {"no Content-Length", "\r\n" + body, false},
        {"chunked instead of Content-Length",
         "Transfer-Encoding: chunked\r\n\r\n" + std::to_string(body.size()) + "\r\n" + body +
             "\r\n0\r\n\r\n",
         false},
        {"non-numeric Content-Length", "Content-Length: ten\r\n\r\n" + body, false},
        {"negative Content-Length", "Content-Length: -1\r\n\r\n" + body, false},
        {"body not JSON", "Content-Length: 9\r\n\r\n{\"book\": ", false},
        {"JSON followed by more", "Content-Length: 6\r\n\r\n{} {}x", false},
        {"body cut short", "Content-Length: 100\r\n\r\n" + body.substr(0, 20), true},
    };
    server_process server;
    write_file(server.data_dir() / "books.csv", books_text);
    const std::string listed = get(server.port(), "/api/books").body;

    for (const unreadable_post& test : cases) {
        const std::size_t failures = count_of(server.errors(), "error: ");
        client_connection client(server.port());
        client.send("POST /api/books HTTP/1.1\r\nHost: " + server.host() +
                    "\r\nContent-Type: application/json\r\n" + test.head_and_body);
        if (test.hang_up) {
            client.hang_up();
        }
        const auto reply = client.read_until_close(3s);
        ASSERT_TRUE(reply) << test.name << ": the connection was not closed";
        EXPECT_FALSE(reply->answered) << test.name << ": " << reply->raw;
        EXPECT_GT(count_of(server.errors(), "error: "), failures) << test.name;
        EXPECT_EQ(read_file(server.data_dir() / "books.csv"), books_text) << test.name;

        const http_reply next = get(server.port(), "/api/books");
        EXPECT_EQ(next.status, 200) << test.name;
        EXPECT_EQ(next.body, listed) << test.name;
    }
}

TEST(Routing, GetOfAnUnreadableTableGetsNoAnswer) {
    server_process server;
    write_file(server.data_dir() / "movies.csv", "title\r\nAlien\r\n");

    fs::create_directories(server.data_dir() / "books.csv");
    const std::size_t failures = count_of(server.errors(), "error: ");
    EXPECT_FALSE(get(server.port(), "/api/books").answered);
    EXPECT_GT(count_of(server.errors(), "error: "), failures);

    fs::remove(server.data_dir() / "books.csv");
    write_file(server.data_dir() / "books.csv", "title\r\nBad \xFF byte\r\n");
    EXPECT_FALSE(get(server.port(), "/api/books").answered);

    EXPECT_EQ(get(server.port(), "/api/movies").body, R"([{"title": "Alien"}])");
}

TEST(Routing, EachAnsweredRequestIsOneLineOnStandardError) {
    server_process server;
    {
        client_connection probe(server.port()); // connects and hangs up, like a readiness probe
    }
    EXPECT_EQ(get(server.port(), "/missing.txt").status, 404);
    EXPECT_EQ(post(server.port(), "/api/nothing", "{}").status, 404);
    EXPECT_EQ(exchange(server.port(), request(server, "DELETE", "/api/books")).status, 501);

    std::istringstream lines(server.errors());
    std::vector<std::string> logged;
    for (std::string line; std::getline(lines, line);) {
        logged.push_back(line);
    }
    const std::string prefix = R"(127\.0\.0\.1 .*\[.+\] )";
    ASSERT_EQ(logged.size(), 3u) << server.errors();
    EXPECT_TRUE(
        std::regex_match(logged[0], std::regex(prefix + R"("GET /missing.txt HTTP/1.1" 404.*)")))
        << logged[0];
    EXPECT_TRUE(
        std::regex_match(logged[1], std::regex(prefix + R"("POST /api/nothing HTTP/1.1" 404.*)")))
        << logged[1];
    EXPECT_TRUE(
        std::regex_match(logged[2], std::regex(prefix + R"("DELETE /api/books HTTP/1.1" 501.*)")))
        << logged[2];
}

TEST(Routing, OneAnswerPerConnectionWhateverTheClientAsks) {
    server_process server;
    client_connection client(server.port());
    // Keep-alive asked for and a second request sent behind the first: neither is honoured.
    client.send(request(server, "GET", "/first", "Connection: keep-alive\r\n") +
                request(server, "GET", "/second"));
    const auto reply = client.read_until_close(5s);
    ASSERT_TRUE(reply) << "the connection was left open";
    EXPECT_EQ(reply->status_line, "HTTP/1.0 404 Not Found");
    EXPECT_EQ(count_of(reply->raw, "HTTP/1."), 1u) << reply->raw;
    EXPECT_EQ(count_of(server.errors(), "/second"), 0u) << server.errors();
}

} // namespace
} // namespace quillora::testing
