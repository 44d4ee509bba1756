// The page the window shows instead of the journal when the data server can't be reached or
// the application can't start: what failed and where the log is.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillora::shell {

struct error_page_facts {
    std::string headline;
    std::string what_failed;
    std::filesystem::path log_file;
};

std::string html_escaped(std::string_view text);

std::string error_page_html(const error_page_facts& facts);

} // namespace quillora::shell
