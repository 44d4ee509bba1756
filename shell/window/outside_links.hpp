// Links in the journal's logs that leave the page: which of them the window hands to the
// user's own browser or mail program.
#pragma once

#include <string_view>

namespace quillora::shell {

// Whether `uri` is a web or mail address (http, https, mailto; the scheme in any case), the
// only kinds a log's link may open outside the window. Anything else (file:, javascript:,
// a custom scheme that would start some other program) is never opened.
bool opens_outside(std::string_view uri);

} // namespace quillora::shell
