#include "window/web_settings.hpp"

#include "window/first_screen_report.hpp"

namespace quillora::shell {

void set_up_web_view(WebKitWebView* view) {
    // One page from the loopback, never navigated back to: memory caches sized for browsing
    // and the back-forward cache only cost memory.
    webkit_web_context_set_cache_model(webkit_web_view_get_context(view),
                                       WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_enable_page_cache(settings, FALSE);
    // The page draws with HTML, CSS and a 2D canvas, and plays no sound or video.
    webkit_settings_set_enable_webgl(settings, FALSE);
    webkit_settings_set_enable_webaudio(settings, FALSE);
    webkit_settings_set_enable_media(settings, FALSE);
    webkit_settings_set_enable_media_stream(settings, FALSE);
    webkit_settings_set_enable_mediasource(settings, FALSE);
    webkit_settings_set_enable_encrypted_media(settings, FALSE);
    webkit_settings_set_enable_webrtc(settings, FALSE);
    webkit_settings_set_enable_html5_database(settings, FALSE);
    listen_for_first_screen(view);
}

} // namespace quillora::shell
