// A child's output cut into lines: ends of line, pieces that split a line, lines over the limit,
// and the pipe read on the main loop until its writer closes it.
#include "supervisor/output_lines.hpp"

#include "supervisor/pipe_lines.hpp"

#include <fcntl.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quillora::shell {
namespace {

using lines = std::vector<std::string>;

lines split(const std::vector<std::string>& pieces, std::size_t longest) {
    line_splitter splitter(longest);
    lines all;
    for (const std::string& piece : pieces) {
        for (std::string& line : splitter.feed(piece)) {
            all.push_back(std::move(line));
        }
    }
    if (std::optional<std::string> last = splitter.finish()) {
        all.push_back(*last);
    }
    return all;
}

TEST(line_splitter, CutsOutputIntoLines) {
    struct example {
        const char* what;
        std::vector<std::string> pieces;
        std::size_t longest;
        lines expected;
    };
    const std::vector<example> examples{
        {"one end per line", {"a\nb\n"}, 80, {"a", "b"}},
        {"CRLF ends a line too", {"a\r\nb\r\n"}, 80, {"a", "b"}},
        {"an empty line is kept", {"a\n\nb\n"}, 80, {"a", "", "b"}},
        {"a line split across reads", {"hel", "lo\nwor", "ld\n"}, 80, {"hello", "world"}},
        {"CRLF split across reads", {"a\r", "\nb\n"}, 80, {"a", "b"}},
        {"the last line without its end", {"a\nlast"}, 80, {"a", "last"}},
        {"nothing at all", {}, 80, {}},
        {"a long line in pieces", {"abcdefghij\n"}, 4, {"abcd", "efgh", "ij"}},
        // "é" is two bytes: the cut moves before it rather than through it.
        {"a cut never splits a character", {"abc\xc3\xa9xyz\n"}, 4, {"abc", "\xc3\xa9xy", "z"}},
        {"bytes that aren't UTF-8 are cut anyway",
         {"\x80\x80\x80\x80\x80\x80\n"},
         4,
         {"\x80\x80\x80\x80", "\x80\x80"}},
    };
    for (const example& each : examples) {
        EXPECT_EQ(split(each.pieces, each.longest), each.expected) << each.what;
    }
}

TEST(read_lines, PassesEveryLineOfAPipeOnTheMainLoopUntilItsWriterCloses) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    lines read;
    bool ended = false;
    read_lines(
        ends[0], [&read](const std::string& line) { read.push_back(line); },
        [&ended] { ended = true; });
    // More than one read's worth, and a last line without its end.
    const std::string long_line(10000, 'x');
    const std::string written = "first\n" + long_line + "\nlast";
    ASSERT_EQ(::write(ends[1], written.data(), written.size()),
              static_cast<ssize_t>(written.size()));
    ::close(ends[1]);
    while (!ended) {
        g_main_context_iteration(nullptr, TRUE);
    }
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read.front(), "first");
    EXPECT_EQ(read[1] + read[2] + read[3], long_line);
    EXPECT_EQ(read.back(), "last");
    // The read end was closed with the stream.
    EXPECT_EQ(::fcntl(ends[0], F_GETFD), -1);
}

} // namespace
} // namespace quillora::shell
