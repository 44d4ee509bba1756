// POST /api/messages: forwards a message request to the provider chosen in the settings
// and answers the reply text in one envelope, whichever provider wrote it.
#pragma once

#include "paths/server_state.hpp"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/thread_pool.hpp>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace quillora {

struct relay_settings {
    std::string gemini_base_url = "https://generativelanguage.googleapis.com";
    std::string anthropic_base_url = "https://api.anthropic.com";
    std::chrono::seconds time_limit{120};

    // The defaults, with QUILLORA_GEMINI_BASE_URL, QUILLORA_ANTHROPIC_BASE_URL and
    // QUILLORA_RELAY_TIME_LIMIT (seconds) taken from the environment when set.
    static relay_settings from_environment();
};

class ai_relay {
public:
    // Called on the server's own thread with the answer object, and whether it is a success
    // (`{"content": [{"text": ...}]}`) or a failure (`{"error": ...}`).
    using completion = std::function<void(nlohmann::ordered_json answer, bool success)>;

    ai_relay(boost::asio::any_io_executor server_thread, relay_settings settings);
    ~ai_relay();
    ai_relay(const ai_relay&) = delete;
    ai_relay& operator=(const ai_relay&) = delete;

    // Reads provider and key now, in request order, and throws std::runtime_error when the
    // request can't be made (no key, malformed messages). The wait for the provider then
    // happens on a worker thread, so the server goes on serving; `done` follows.
    void relay(const server_state& state, const nlohmann::ordered_json& body, completion done);

private:
    boost::asio::any_io_executor server_thread_;
    relay_settings settings_;
    boost::asio::thread_pool workers_;
};

} // namespace quillora
