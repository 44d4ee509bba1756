// POST /api/messages: forwards a message request to the provider chosen in the settings
// and answers the reply text in one envelope, whichever provider wrote it.
#pragma once

#include "paths/server_state.hpp"
#include "relay/relay_settings.hpp"
#include "relay/worker_pool.hpp"

#include <boost/asio/any_io_executor.hpp>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace quillora {

class ai_relay {
public:
    // Called on the server's own thread with the answer object, and whether it is a success
    // (`{"content": [{"text": ...}]}`) or a failure (`{"error": ...}`).
    using completion = std::function<void(nlohmann::ordered_json answer, bool success)>;

    ai_relay(boost::asio::any_io_executor server_thread, relay_settings settings);

    // Reads provider and key now, in request order, and throws std::runtime_error when the
    // request can't be made (no key, malformed messages). The wait for the provider then
    // happens on a worker thread, so the server goes on serving; `done` follows.
    void relay(const server_state& state, const nlohmann::ordered_json& body, completion done);

private:
    relay_settings settings_;
    worker_pool workers_;
};

} // namespace quillora
