// The quoted form of the server program's path in "Starting Python server from: ".
#include "supervisor/quoted_path.hpp"

#include <gtest/gtest.h>

namespace quillora::shell {
namespace {

TEST(QuotedPath, EscapesQuotesBackslashesAndNonPrintables) {
    const struct {
        std::string path;
        std::string quoted;
    } cases[] = {
        {"/opt/Quillora/frontend/quillora-server", R"("/opt/Quillora/frontend/quillora-server")"},
        {"", R"("")"},
        {R"(/a "b"/c)", R"("/a \"b\"/c")"},
        {R"(C:\dir\x)", R"("C:\\dir\\x")"},
        {"/t\tr\rn\n", R"("/t\tr\rn\n")"},
        {std::string("/nul\0", 5), R"("/nul\0")"},
        {"/esc\x1b/del\x7f", R"("/esc\u{1b}/del\u{7f}")"},
        {"/c1\xc2\x85", R"("/c1\u{85}")"},
        {"/Bücher/映画/'single'", R"("/Bücher/映画/'single'")"},
        {"/bad\xff\xc3", R"("/bad\xff\xc3")"},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(quoted_path(path), expected);
    }
}

} // namespace
} // namespace quillora::shell
