// Request dispatch: API routes, files, OPTIONS, HEAD, unknown POST targets, other methods.
#include "server_process.hpp"

#include <gtest/gtest.h>

namespace quillora::testing {
namespace {

TEST(Routing, EveryAnswerNamesTheServersOwnOriginOnce) {
    server_process server;
    const std::string origin = "http://localhost:" + std::to_string(server.port());
    const http_reply replies[] = {
        get(server.port(), "/api/books"),
        get(server.port(), "/missing.html"),
        post(server.port(), "/api/book", "{}"),
        exchange(server.port(),
                 "OPTIONS /anything HTTP/1.1\r\nHost: " + server.host() + "\r\n\r\n"),
        exchange(server.port(), "PUT /api/books HTTP/1.1\r\nHost: " + server.host() + "\r\n\r\n"),
    };
    for (const http_reply& reply : replies) {
        ASSERT_TRUE(reply.answered);
        EXPECT_EQ(reply.all("Access-Control-Allow-Origin"), std::vector<std::string>{origin})
            << reply.status_line;
    }
}

} // namespace
} // namespace quillora::testing
