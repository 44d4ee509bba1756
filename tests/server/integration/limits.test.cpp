// Size and time limits: oversized headers and bodies, and clients that stall, must not
// hold the server.
#include "data_files.hpp"
#include "server_process.hpp"

#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using steady = std::chrono::steady_clock;

constexpr std::size_t header_limit = 16 * 1024;
constexpr std::size_t body_limit = 32 * 1024 * 1024;

const std::string books_text = "title,author,year\r\nDune,Frank Herbert,1965\r\n";

class Limits : public ::testing::Test {
protected:
    void SetUp() override {
        write_file(server_.data_dir() / "books.csv", books_text);
        std::ofstream(server_.page_dir() / "index.html") << "page";
    }

    std::string head(const std::string& method, const std::string& target,
                     const std::string& extra_headers = "") const {
        return method + " " + target + " HTTP/1.1\r\nHost: " + server_.host() + "\r\n" +
               extra_headers + "\r\n";
    }

    server_process server_;
};

TEST_F(Limits, HeaderBlockOverTheLimitIs431) {
    const std::string under(header_limit - 1024, 'x');
    EXPECT_EQ(get(server_.port(), "/index.html", "X-Pad: " + under + "\r\n").status, 200);

    const std::string over(header_limit + 1024, 'x');
    const http_reply reply = get(server_.port(), "/index.html", "X-Pad: " + over + "\r\n");
    EXPECT_EQ(reply.status_line, "HTTP/1.0 431 Request Header Fields Too Large");
    EXPECT_EQ(reply.all("Access-Control-Allow-Origin").size(), 1u);

    // Many small header lines count together.
    std::string many;
    for (int i = 0; i < 2000; ++i) {
        many += "X-Line-" + std::to_string(i) + ": yes\r\n";
    }
    EXPECT_EQ(get(server_.port(), "/index.html", many).status, 431);
    EXPECT_EQ(get(server_.port(), "/index.html").body, "page");
}

TEST_F(Limits, DeclaredBodyOverTheLimitIs413BeforeAnyOfItIsRead) {
    // No body byte is sent: an answer proves the server did not wait for the body.
    client_connection client(server_.port());
    client.send(head("POST", "/api/books",
                     "Content-Type: application/json\r\nContent-Length: " +
                         std::to_string(body_limit + 1) + "\r\n"));
    const auto reply = client.read_until_close(3s);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status_line, "HTTP/1.0 413 Payload Too Large");
    EXPECT_EQ(reply->all("Access-Control-Allow-Origin").size(), 1u);
    EXPECT_EQ(read_file(server_.data_dir() / "books.csv"), books_text);
}

TEST_F(Limits, BodyUpToTheLimitIsReadAndParsed) {
    // A JSON array padded with blanks: read whole and parsed, it is refused as no object.
    for (const std::size_t size : {std::size_t{2 * 1024 * 1024}, body_limit}) {
        std::string body(size, ' ');
        body.front() = '[';
        body.back() = ']';
        const http_reply reply = post(server_.port(), "/api/books", body);
        EXPECT_EQ(reply.status, 500) << size;
        EXPECT_EQ(reply.body, R"({"error": "request body must be a JSON object"})") << size;
    }
    // And a real change carried in a body above a megabyte goes through (each of its values
    // within the 1 MiB a stored value may have).
    const std::string book = R"({"book": {"title": "Long", "id": "9", "author": ")" +
                             std::string(768 * 1024, 'b') + R"(", "summary_path": ")" +
                             std::string(768 * 1024, 'a') + R"("}, "action": "add"})";
    EXPECT_EQ(post(server_.port(), "/api/books", book).body, R"({"success": true})");
    EXPECT_NE(read_file(server_.data_dir() / "books.csv").find("Long"), std::string::npos);
}

TEST_F(Limits, LargeBodiesToUnreadTargetsStillGetTheirAnswer) {
    const std::string large(40 * 1024 * 1024, 'x');
    const struct {
        const char* method;
        const char* target;
        int status;
    } cases[] = {
        {"POST", "/api/unknown", 404},
        {"POST", "/api/books/", 404},
        {"PUT", "/api/books", 501},
        {"OPTIONS", "/api/books", 200},
    };
    for (const auto& test : cases) {
        const http_reply reply = exchange(
            server_.port(), head(test.method, test.target,
                                 "Content-Length: " + std::to_string(large.size()) + "\r\n") +
                                large);
        EXPECT_EQ(reply.status, test.status) << test.method << " " << test.target;
    }
    EXPECT_EQ(read_file(server_.data_dir() / "books.csv"), books_text);
}

TEST_F(Limits, StalledClientsTimeOutWithoutHoldingOthers) {
    const auto start = steady::now();

    client_connection half_header(server_.port());
    half_header.send("GET /index.html HTTP/1.1\r\nHost: local");

    client_connection half_body(server_.port());
    half_body.send(head("POST", "/api/books", "Content-Length: 100\r\n") + R"({"book": )");

    client_connection silent(server_.port());

    // Sends a header one byte at a time, never finishing: the limit is on the whole
    // request, not on each pause.
    client_connection dripping(server_.port());
    std::atomic<bool> stop_dripping = false;
    std::thread dripper([&] {
        const std::string endless = "GET /index.html HTTP/1.1\r\nX-Slow: " + std::string(100, 'z');
        for (const char c : endless) {
            if (stop_dripping || !dripping.send(std::string(1, c))) {
                return;
            }
            std::this_thread::sleep_for(200ms);
        }
    });

    // Slow but within the limit: finished after two seconds, it is served.
    client_connection slow(server_.port());
    slow.send("GET /index.html HTTP/1.1\r\n");

    // Meanwhile other clients are served at once, not after the stalled ones time out.
    const http_reply other = get(server_.port(), "/index.html");
    EXPECT_EQ(other.body, "page");
    EXPECT_EQ(post(server_.port(), "/api/books", R"({"book": {"id": "3"}})").status, 200);
    EXPECT_LT(steady::now() - start, 3s);
    const std::string table = read_file(server_.data_dir() / "books.csv");

    std::this_thread::sleep_for(2s - (steady::now() - start));
    slow.send("Host: " + server_.host() + "\r\n\r\n");
    const auto slow_reply = slow.read_until_close(2s);
    ASSERT_TRUE(slow_reply);
    EXPECT_EQ(slow_reply->status, 200);
    EXPECT_EQ(slow_reply->body, "page");

    const auto deadline = start + 7s;
    const auto time_left = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady::now());
    };
    for (client_connection* stalled : {&half_header, &half_body, &dripping}) {
        const auto reply = stalled->read_until_close(time_left());
        ASSERT_TRUE(reply) << "a stalled client was not timed out";
        EXPECT_EQ(reply->status_line, "HTTP/1.0 408 Request Timeout");
        EXPECT_EQ(reply->all("Access-Control-Allow-Origin").size(), 1u);
    }
    stop_dripping = true;
    dripper.join();

    // A connection that never sent anything is just closed.
    const auto nothing = silent.read_until_close(time_left());
    ASSERT_TRUE(nothing);
    EXPECT_FALSE(nothing->answered) << nothing->raw;

    EXPECT_EQ(read_file(server_.data_dir() / "books.csv"), table); // the stalled POST did nothing
    EXPECT_EQ(get(server_.port(), "/index.html").body, "page");
}

} // namespace
} // namespace quillora::testing
