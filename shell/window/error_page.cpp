#include "window/error_page.hpp"

#include <glib.h>
#include <memory>

namespace quillora::shell {

std::string html_escaped(std::string_view text) {
    const std::unique_ptr<gchar, decltype(&g_free)> escaped(
        g_markup_escape_text(text.data(), static_cast<gssize>(text.size())), g_free);
    return escaped.get();
}

std::string error_page_html(const error_page_facts& facts) {
    return R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Quillora: )" +
           html_escaped(facts.headline) + R"(</title>
<style>
body { font-family: sans-serif; background: #f4efe6; color: #2b2420; margin: 0; }
main { max-width: 40em; margin: 12vh auto; padding: 0 2em; }
h1 { font-weight: 600; font-size: 1.6em; }
code { background: #e8e0d2; padding: 0.1em 0.3em; border-radius: 3px; word-break: break-all; }
</style>
</head>
<body>
<main>
<h1 id="headline">)" +
           html_escaped(facts.headline) + R"(</h1>
<p id="what-failed">)" +
           html_escaped(facts.what_failed) + R"(</p>
<p>Details are in the log file <code id="log-file">)" +
           html_escaped(facts.log_file.string()) + R"(</code>.</p>
<p>Close this window and start Quillora again once the problem is solved.</p>
</main>
</body>
</html>
)";
}

} // namespace quillora::shell
