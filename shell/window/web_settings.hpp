// The web view's set-up for the one local page it shows.
#pragma once

#include <webkit2/webkit2.h>

namespace quillora::shell {

// WebKit's settings for a single page served from the loopback: no caches made for browsing
// many sites, and off what the page never uses (WebGL, Web Audio, media, WebRTC, Web SQL);
// and the page's report of its first screen.
void set_up_web_view(WebKitWebView* view);

} // namespace quillora::shell
