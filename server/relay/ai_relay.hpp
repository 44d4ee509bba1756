// POST /api/messages: forwards a message request to the provider chosen in the settings
// and answers the reply text in one envelope, whichever provider wrote it; a failure is one
// envelope too, with a code the page words (see relay_failure).
#pragma once

#include "paths/server_state.hpp"
#include "relay/ai_providers.hpp"
#include "relay/relay_settings.hpp"
#include "relay/worker_pool.hpp"
#include "store/env_file.hpp"

#include <boost/asio/any_io_executor.hpp>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace quillora {

class ai_relay {
public:
    // Called on the server's own thread with the answer object, and whether it is a success
    // (`{"content": [{"text": ...}]}`) or a failure (`{"error": message, "code": ..., "provider":
    // name}` and, for a provider's refusal, its `status`).
    using completion = std::function<void(nlohmann::ordered_json answer, bool success)>;

    ai_relay(boost::asio::any_io_executor server_thread, relay_settings settings);

    // Reads provider, key, model and address now, in request order, and calls `done` at once
    // when the request can't be made (no key, an address refused, malformed messages). The
    // wait for the provider otherwise happens on a worker thread, so the server goes on
    // serving; `done` follows.
    void relay(const server_state& state, const nlohmann::ordered_json& body, completion done);

private:
    // The request to `provider`, or relay_failure when it can't be made.
    provider_call call_for(const env_table& settings, const ai_provider& provider,
                           const nlohmann::ordered_json& body) const;

    relay_settings settings_;
    worker_pool workers_;
};

} // namespace quillora
