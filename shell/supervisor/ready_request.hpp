// The probe's real attempt: GET /api/ready on 127.0.0.1:<port>, answered on the main loop, so
// the window keeps drawing while the server starts. A server that accepts and stays silent is
// given up after two seconds.
#pragma once

#include "supervisor/readiness_probe.hpp"

#include <gio/gio.h>
#include <libsoup/soup.h>
#include <memory>
#include <string>

namespace quillora::shell {

class ready_request {
public:
    ready_request();
    ready_request(const ready_request&) = delete;
    ready_request& operator=(const ready_request&) = delete;
    ~ready_request();

    // Asks the server on `port` and calls `answered` with what its answer proves against
    // `secret`.
    void ask(unsigned short port, const std::string& secret,
             std::function<void(probe_answer)> answered);
    // Requests still waiting never call back.
    void cancel();

private:
    std::unique_ptr<SoupSession, decltype(&g_object_unref)> session_;
    GCancellable* cancellable_;
};

} // namespace quillora::shell
