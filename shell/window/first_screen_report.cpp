/*
 * Registers the firstScreen channel on a view and writes each number the page posts to the log as
 * whole milliseconds. Values that aren't finite, non-negative numbers are dropped.
 */
#include "window/first_screen_report.hpp"

#include "log/app_log.hpp"

#include <cmath>
#include <string>

namespace quillora::shell {

namespace {

void on_first_screen(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    // Strings, objects and other non-numbers are ignored without a log line.
    if (!jsc_value_is_number(value)) {
        return;
    }
    const double after_navigation_ms = jsc_value_to_double(value);
    // NaN, infinity or a negative value such as -3 is dropped; 0 is kept.
    if (!std::isfinite(after_navigation_ms) || after_navigation_ms < 0) {
        return;
    }
    // Through GLib's log, which the application's log takes as the shell's own record.
    g_log(std::string(app_target).c_str(), G_LOG_LEVEL_MESSAGE,
          "First screen shown %.0f ms after navigation start", after_navigation_ms);
}

} // namespace

void listen_for_first_screen(WebKitWebView* view) {
    WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
    const std::string signal = std::string("script-message-received::") + first_screen_channel;
    // No user data is needed, because the handler keeps no state; every post is logged, not only
    // the first.
    g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_first_screen), nullptr);
    webkit_user_content_manager_register_script_message_handler(manager, first_screen_channel);
}

} // namespace quillora::shell
