// The error page says what failed and where the log is, with the texts escaped.
#include "window/error_page.hpp"

#include <gtest/gtest.h>

namespace quillora::shell {
namespace {

TEST(ErrorPage, NamesTheFailureAndTheLogFileEscaped) {
    const std::string html = error_page_html(
        {"The data server did not start", "failed to start Python server: <\"x\" & 'y'>",
         "/home/a&b/.local/state/com.quillora.mediajournal/Quillora.log"});
    EXPECT_NE(html.find("<h1 id=\"headline\">The data server did not start</h1>"),
              std::string::npos);
    EXPECT_NE(html.find("failed to start Python server: &lt;&quot;x&quot; &amp; &apos;y&apos;&gt;"),
              std::string::npos);
    EXPECT_NE(html.find("/home/a&amp;b/.local/state/com.quillora.mediajournal/Quillora.log"),
              std::string::npos);
}

} // namespace
} // namespace quillora::shell
