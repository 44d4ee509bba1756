/*
 * Connects the view's errorPageChoice channel to the offer held in taken_. A string message runs
 * the offer once and clears it; any other value, or a message with no offer set, is ignored.
 */
#include "window/error_page_choice.hpp"

#include <string>
#include <utility>

namespace quillora::shell {

error_page_choice::error_page_choice(WebKitWebView* view) {
    WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
    // The detailed signal name limits this handler to messages posted to that one channel.
    const std::string signal = std::string("script-message-received::") + error_page_choice_channel;
    // `this` is the handler's data and nothing here disconnects it, so the object must outlive the
    // view's content manager.
    g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_message), this);
    webkit_user_content_manager_register_script_message_handler(manager, error_page_choice_channel);
}

// Any page can post here; only a pending offer is acted on, and only once.
void error_page_choice::on_message(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                   gpointer self) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    auto* choice = static_cast<error_page_choice*>(self);
    if (!jsc_value_is_string(value) || !choice->taken_) {
        return;
    }
    // taken_ is cleared before it runs, so a repeated post finds nothing, while an offer the
    // action itself sets is kept.
    std::exchange(choice->taken_, nullptr)();
}

} // namespace quillora::shell
