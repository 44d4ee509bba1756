// The error page says what failed and where the log is, with the texts escaped; its policy
// lets only its own style and script run, and a script only when it offers a way out.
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

TEST(ErrorPage, RunsOnlyItsOwnScriptAndOnlyWithAnOffer) {
    const std::string plain = error_page_html({"Headline", "what", "/log", "", "n0nce"});
    EXPECT_NE(plain.find("content=\"default-src 'none'; style-src 'nonce-n0nce'; script-src "
                         "'nonce-n0nce'\""),
              std::string::npos)
        << plain;
    EXPECT_EQ(plain.find("<script"), std::string::npos);
    EXPECT_EQ(plain.find("<button"), std::string::npos);

    const std::string offering =
        error_page_html({"Headline", "what", "/log", "Start on a <free> port", "n0nce"});
    EXPECT_NE(offering.find("<button id=\"offer\" type=\"button\" autofocus>Start on a "
                            "&lt;free&gt; port</button>"),
              std::string::npos)
        << offering;
    EXPECT_NE(offering.find("<script nonce=\"n0nce\">"), std::string::npos);
    EXPECT_NE(offering.find("window.webkit.messageHandlers.errorPageChoice.postMessage"),
              std::string::npos);
}

} // namespace
} // namespace quillora::shell
