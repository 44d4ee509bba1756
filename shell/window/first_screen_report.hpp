// The page's report that its first screen has been drawn, written to the log.
#pragma once

#include <webkit2/webkit2.h>

namespace quillora::shell {

// The name the page posts to (window.webkit.messageHandlers.firstScreen).
inline constexpr const char* first_screen_channel = "firstScreen";

// Logs "First screen shown N ms after navigation start" when the page of `view` posts N, its
// time from the navigation's start to the frame that painted its first real screen.
void listen_for_first_screen(WebKitWebView* view);

} // namespace quillora::shell
