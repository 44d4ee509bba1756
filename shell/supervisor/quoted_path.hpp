// A path in quoted form for the log: between double quotes, with double quotes, backslashes
// and non-printable characters escaped by a backslash.
#pragma once

#include <string>
#include <string_view>

namespace quillora::shell {

// \" and \\; \0, \t, \r, \n; other control characters (C0, DEL, C1) as \u{hex}; bytes that
// are not UTF-8 as \xHH. Printable text, non-ASCII included, is kept as it is.
std::string quoted_path(std::string_view text);

} // namespace quillora::shell
