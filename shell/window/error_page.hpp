// The page the window shows instead of the journal when the data server can't be reached or
// the application can't start: what failed, where the log is, and, when there is one, the way
// out the shell offers (a button whose choice comes back through the errorPageChoice handler).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillora::shell {

struct error_page_facts {
    std::string headline;
    std::string what_failed;
    std::filesystem::path log_file;
    std::string offer{}; // the button's label; none when empty
    std::string nonce{}; // allows the page's one script; needed with an offer
};

std::string html_escaped(std::string_view text);

// The page allows nothing from anywhere (Content-Security-Policy default-src 'none') but its
// own style and script, named by `nonce`.
std::string error_page_html(const error_page_facts& facts);

} // namespace quillora::shell
