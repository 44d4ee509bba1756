/*
 * Builds the error page as one HTML string. Every outside fact is escaped before it is placed into
 * text or attributes. The nonce named in the Content-Security-Policy also marks the page's one
 * style, and, when there is an offer, its one script. Any other style or script is refused by that
 * policy.
 */
#include "window/error_page.hpp"

#include "window/error_page_choice.hpp"

#include <glib.h>
#include <memory>

namespace quillora::shell {

// g_markup_escape_text escapes & < > ' and ", and takes an explicit length, so the string_view
// need not end in NUL. Its newly allocated result is copied into the std::string, then freed with
// g_free.
std::string html_escaped(std::string_view text) {
    const std::unique_ptr<gchar, decltype(&g_free)> escaped(
        g_markup_escape_text(text.data(), static_cast<gssize>(text.size())), g_free);
    return escaped.get();
}

namespace {

std::string offer_html(const error_page_facts& facts) {
    // Without an offer the page has no button and no script, only the advice to restart.
    if (facts.offer.empty()) {
        return "<p>Close this window and start Quillora again once the problem is solved.</p>\n";
    }
    // The click disables the button before it posts, so a second click sends nothing more. The
    // message is the string "offer", and error_page_choice requires a string.
    return R"(<p><button id="offer" type="button" autofocus>)" + html_escaped(facts.offer) +
           R"(</button></p>
<script nonce=")" +
           html_escaped(facts.nonce) + R"(">
document.getElementById("offer").addEventListener("click", (event) => {
  event.target.disabled = true;
  window.webkit.messageHandlers.)" +
           error_page_choice_channel + R"(.postMessage("offer");
});
</script>
)";
}

} // namespace

std::string error_page_html(const error_page_facts& facts) {
    // The nonce is escaped once and used in the policy and on the style tag; offer_html escapes it
    // again for the script tag, so all three carry the same value.
    const std::string nonce = html_escaped(facts.nonce);
    return R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'nonce-)" +
           nonce + "'; script-src 'nonce-" + nonce + R"('">
<title>Quillora: )" +
           html_escaped(facts.headline) + R"(</title>
<style nonce=")" +
           nonce +
           R"(">
body { font-family: sans-serif; background: #f4efe6; color: #2b2420; margin: 0; }
main { max-width: 40em; margin: 12vh auto; padding: 0 2em; }
h1 { font-weight: 600; font-size: 1.6em; }
code { background: #e8e0d2; padding: 0.1em 0.3em; border-radius: 3px; word-break: break-all; }
button { font: inherit; padding: 0.5em 1.2em; border-radius: 6px; border: 1px solid #2b2420;
         background: #2b2420; color: #f4efe6; cursor: pointer; }
button:focus-visible { outline: 3px solid #b5651d; outline-offset: 2px; }
</style>
</head>
<body>
<main>
<h1 id="headline">)" +
           html_escaped(facts.headline) + R"(</h1>
<p id="what-failed">)" +
           html_escaped(facts.what_failed) + R"(</p>
)" + offer_html(facts) +
           R"(<p>Details are in the log file <code id="log-file">)" +
           html_escaped(facts.log_file.string()) + R"(</code>.</p>
</main>
</body>
</html>
)";
}

} // namespace quillora::shell
