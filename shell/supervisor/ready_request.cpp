#include "supervisor/ready_request.hpp"

#include <string_view>

namespace quillora::shell {

namespace {

// A server that accepts but stays silent this long ends the request with an error, which counts as
// not_ours.
constexpr guint silent_server_limit_seconds = 2;

struct pending_request {
    std::unique_ptr<SoupMessage, decltype(&g_object_unref)> message;
    std::string secret;
    std::function<void(probe_answer)> answered;
};

void on_answer(GObject* session, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<pending_request> request(static_cast<pending_request*>(data));
    GError* error = nullptr;
    GBytes* body = soup_session_send_and_read_finish(SOUP_SESSION(session), result, &error);
    if (error != nullptr) {
        const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
        const bool refused = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED);
        g_error_free(error);
        // A cancelled request stays silent; a refused connection means nothing listens yet, and
        // any other failure, a timeout included, means something else holds the port.
        if (!cancelled) {
            request->answered(refused ? probe_answer::nothing_listening : probe_answer::not_ours);
        }
        return;
    }
    gsize size = 0;
    const auto* bytes = static_cast<const char*>(g_bytes_get_data(body, &size));
    const probe_answer answer = classify_ready_answer(
        soup_message_get_status(request->message.get()),
        std::string_view(bytes != nullptr ? bytes : "", size), request->secret);
    g_bytes_unref(body);
    request->answered(answer);
}

} // namespace

ready_request::ready_request()
    : session_(soup_session_new_with_options("timeout", silent_server_limit_seconds, nullptr),
               g_object_unref),
      cancellable_(g_cancellable_new()) {
    // The server is on loopback: a proxy from the environment must never stand in between.
    soup_session_set_proxy_resolver(session_.get(), nullptr);
}

ready_request::~ready_request() {
    // Cancelling first means no pending request calls back after its owner has gone.
    cancel();
    g_object_unref(cancellable_);
}

void ready_request::ask(unsigned short port, const std::string& secret,
                        std::function<void(probe_answer)> answered) {
    const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/api/ready";
    auto* request = new pending_request{
        {soup_message_new("GET", address.c_str()), g_object_unref}, secret, std::move(answered)};
    // Asks the server to close the connection after answering, so no connection carries over to
    // the next attempt.
    soup_message_headers_replace(soup_message_get_request_headers(request->message.get()),
                                 "Connection", "close");
    soup_session_send_and_read_async(session_.get(), request->message.get(), G_PRIORITY_DEFAULT,
                                     cancellable_, on_answer, request);
}

void ready_request::cancel() {
    g_cancellable_cancel(cancellable_);
    // A cancelled cancellable stays so; the next request needs a fresh one.
    g_object_unref(cancellable_);
    cancellable_ = g_cancellable_new();
}

} // namespace quillora::shell
