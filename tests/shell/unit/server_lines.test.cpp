// Which of the data server's lines the shell's log leaves out: requests answered well only.
#include "log/server_lines.hpp"

#include <gtest/gtest.h>

namespace quillora::shell {
namespace {

// A line is routine only in the request form, a quoted request followed by a three-digit status
// and " -", with that status below 400. A 404, a 500, a line with no status and a status with a
// non-digit such as "2a0" are all kept in the log.
TEST(ServerLines, OnlyRequestsAnsweredBelow400AreRoutine) {
    const struct {
        const char* line;
        bool routine;
    } cases[] = {
        {R"(127.0.0.1 - - [18/Dec/2026 04:00:00] "GET /api/books HTTP/1.1" 200 -)", true},
        {R"(::1 - - [18/Dec/2026 04:00:00] "GET / HTTP/1.1" 304 -)", true},
        {R"(127.0.0.1 - - [18/Dec/2026 04:00:00] "GET /x.csv HTTP/1.1" 404 -)", false},
        {R"(127.0.0.1 - - [18/Dec/2026 04:00:00] "POST /api/books HTTP/1.1" 500 -)", false},
        {R"(127.0.0.1 - - [18/Dec/2026 04:00:00] error: /api/logs: left out a log)", false},
        {"🍷 Quillora running at http://localhost:8888", false},
        {"quillora-server: port 8888 on 127.0.0.1 is already in use by another program", false},
        {R"(] "x" 2a0 -)", false},
        {"200 -", false},
        {"", false},
    };
    // The line is printed on failure to show which case broke.
    for (const auto& c : cases) {
        EXPECT_EQ(is_routine_request_line(c.line), c.routine) << c.line;
    }
}

} // namespace
} // namespace quillora::shell
