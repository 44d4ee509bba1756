// Peer checks: a foreign Host is refused (DNS rebinding), and so is a foreign Origin on a
// request that may change data (cross-site forgery).
#include "data_files.hpp"
#include "server_process.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;

const std::string new_book = R"({"book": {"title": "Emma", "id": "2"}, "action": "add"})";

class PeerCheck : public ::testing::Test {
protected:
    void SetUp() override { std::ofstream(server_.page_dir() / "index.html") << "page"; }

    std::string port_text() const { return std::to_string(server_.port()); }

    // A GET of the index page with the given header lines in place of a Host header.
    http_reply get_with(const std::string& headers) {
        return exchange(server_.port(), "GET /index.html HTTP/1.1\r\n" + headers + "\r\n");
    }

    http_reply post_book_with_origin(const std::string& origin) {
        return post(server_.port(), "/api/books", new_book, "Origin: " + origin + "\r\n");
    }

    bool refused(const http_reply& reply) const {
        return reply.status == 403 &&
               reply.all("Access-Control-Allow-Origin") ==
                   std::vector<std::string>{"http://localhost:" + port_text()};
    }

    server_process server_;
};

TEST_F(PeerCheck, OwnLoopbackHostIsServedInAnyLetterCase) {
    for (const std::string host : {"localhost", "127.0.0.1", "LOCALHOST", "LocalHost"}) {
        const http_reply reply = get_with("Host: " + host + ":" + port_text() + "\r\n");
        EXPECT_EQ(reply.status, 200) << host;
        EXPECT_EQ(reply.body, "page") << host;
    }
}

TEST_F(PeerCheck, ForeignOrMissingHostIsRefusedAndLogged) {
    const std::string port = port_text();
    const std::string other_port = std::to_string(server_.port() == 65535 ? 1 : server_.port() + 1);
    for (const std::string& headers : std::vector<std::string>{
             "Host: localhost\r\n",
             "Host: 127.0.0.1\r\n",
             "Host: localhost:" + other_port + "\r\n",
             "Host: evil.example:" + port + "\r\n",
             "Host: evil.example\r\n",
             "Host: localhost.evil.example:" + port + "\r\n",
             "Host: evil.localhost:" + port + "\r\n",
             "Host: 127.0.0.2:" + port + "\r\n",
             "Host: [::1]:" + port + "\r\n",
             "Host: localhost:" + port + ":" + port + "\r\n",
             "Host: \r\n",
             "",
         }) {
        const std::size_t logged = server_.errors().size();
        const http_reply reply = get_with(headers);
        EXPECT_TRUE(refused(reply)) << headers << reply.status_line;
        EXPECT_EQ(reply.body.find("page"), std::string::npos) << headers;
        EXPECT_NE(server_.errors().find("403", logged), std::string::npos) << headers;
        EXPECT_NE(server_.errors().find("refused: ", logged), std::string::npos) << headers;
    }
    // An HTTP/1.0 client may leave Host out; it is refused all the same.
    EXPECT_TRUE(refused(exchange(server_.port(), "GET /index.html HTTP/1.0\r\n\r\n")));
}

TEST_F(PeerCheck, ForeignHostIsRefusedForEveryMethodAndTarget) {
    const std::string host = "Host: rebound.example:" + port_text() + "\r\n";
    for (const std::string head : {"GET /api/books", "HEAD /", "OPTIONS /api/books",
                                   "POST /api/books", "POST /api/unknown", "PUT /api/books"}) {
        const http_reply reply =
            exchange(server_.port(), head + " HTTP/1.1\r\n" + host + "Content-Length: 2\r\n\r\n{}");
        EXPECT_TRUE(refused(reply)) << head << ": " << reply.status_line;
    }
    EXPECT_FALSE(fs::exists(server_.data_dir() / "books.csv"));
}

TEST_F(PeerCheck, PostFromOwnOriginOrWithoutOriginIsServed) {
    for (const std::string& origin : std::vector<std::string>{"http://localhost:" + port_text(),
                                                              "http://127.0.0.1:" + port_text()}) {
        const http_reply reply = post_book_with_origin(origin);
        EXPECT_EQ(reply.status, 200) << origin;
        EXPECT_EQ(reply.body, R"({"success": true})") << origin;
    }
    // Clients other than browsers send no Origin.
    EXPECT_EQ(post(server_.port(), "/api/books", new_book).status, 200);
}

TEST_F(PeerCheck, PostFromForeignOriginIsRefusedAndChangesNothing) {
    ASSERT_EQ(post(server_.port(), "/api/books", new_book).status, 200);
    const std::string before = read_file(server_.data_dir() / "books.csv");
    const std::string port = port_text();
    const std::string other_port = std::to_string(server_.port() == 65535 ? 1 : server_.port() + 1);
    for (const std::string& origin : std::vector<std::string>{
             "http://evil.example",
             "http://evil.example:" + port,
             "null",
             "https://localhost:" + port,
             "http://localhost:" + other_port,
             "http://localhost",
             "http://127.0.0.1",
             "http://localhost:" + port + ".evil.example",
             "http://evil.example/http://localhost:" + port,
             "",
         }) {
        const std::size_t logged = server_.errors().size();
        const http_reply reply = post_book_with_origin(origin);
        EXPECT_TRUE(refused(reply)) << origin << ": " << reply.status_line;
        EXPECT_NE(server_.errors().find("403", logged), std::string::npos) << origin;
        EXPECT_NE(server_.errors().find("refused: foreign Origin", logged), std::string::npos)
            << origin;
    }
    EXPECT_EQ(read_file(server_.data_dir() / "books.csv"), before);
}

TEST_F(PeerCheck, ForeignOriginIsRefusedForOtherChangingMethodsButNotForReading) {
    const std::string origin = "Origin: http://evil.example\r\n";
    const std::string host = "Host: " + server_.host() + "\r\n";
    for (const std::string head : {"PUT /api/books", "DELETE /api/books", "POST /api/unknown"}) {
        EXPECT_TRUE(
            refused(exchange(server_.port(), head + " HTTP/1.1\r\n" + host + origin + "\r\n")))
            << head;
    }
    const struct {
        const char* head;
        int status;
    } readers[] = {
        {"GET /index.html", 200}, {"HEAD /index.html", 200}, {"OPTIONS /api/books", 200}};
    for (const auto& test : readers) {
        EXPECT_EQ(exchange(server_.port(),
                           std::string(test.head) + " HTTP/1.1\r\n" + host + origin + "\r\n")
                      .status,
                  test.status)
            << test.head;
    }
    EXPECT_EQ(get(server_.port(), "/api/books", origin).body, "[]");
}

} // namespace
} // namespace quillora::testing
