// The error page's button, back in the shell: the page posts to errorPageChoice, and the
// window runs the offer it made, once, and only while that page is shown.
#pragma once

#include <functional>
#include <webkit2/webkit2.h>

namespace quillora::shell {

// The name the page posts to (window.webkit.messageHandlers.errorPageChoice).
inline constexpr const char* error_page_choice_channel = "errorPageChoice";

class error_page_choice {
public:
    explicit error_page_choice(WebKitWebView* view);
    error_page_choice(const error_page_choice&) = delete;
    error_page_choice& operator=(const error_page_choice&) = delete;

    // The offer of the page being shown; an empty one withdraws it.
    void offer(std::function<void()> taken) { taken_ = std::move(taken); }

private:
    static void on_message(WebKitUserContentManager*, WebKitJavascriptResult* result,
                           gpointer self);

    std::function<void()> taken_;
};

} // namespace quillora::shell
