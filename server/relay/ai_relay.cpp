#include "relay/ai_relay.hpp"

#include "relay/curl_library.hpp"
#include "relay/https_client.hpp"
#include "relay/provider_calls.hpp"
#include "store/env_file.hpp"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quillora {

using json = nlohmann::ordered_json;

namespace {

// The key from the settings file, else from the environment variable of the same name.
std::string api_key(const env_table& settings, const char* name) {
    const std::string from_file = settings.get(name).value_or("");
    return from_file.empty() ? environment_or(name, "") : from_file;
}

} // namespace

ai_relay::ai_relay(boost::asio::any_io_executor server_thread, relay_settings settings)
    : settings_(std::move(settings)), workers_(std::move(server_thread), 4) {}

void ai_relay::relay(const server_state& state, const json& body, completion done) {
    const env_table settings = load_env(state.env_file);
    const bool gemini = settings.get("AI_PROVIDER").value_or("gemini") == "gemini";
    // Both keys in use, whichever provider is asked: a provider's text that echoes either of
    // them (a reply, an error, a gateway's page) must not carry it into the page.
    std::vector<std::string> keys{api_key(settings, "GEMINI_API_KEY"),
                                  api_key(settings, "ANTHROPIC_API_KEY")};
    provider_call call;
    std::string (*read_answer)(const provider_answer&);
    if (gemini) {
        const std::string key = api_key(settings, "GEMINI_API_KEY");
        if (key.empty() || curl_library() == nullptr) {
            throw std::runtime_error("No Gemini API key configured");
        }
        call = gemini_call(settings_.gemini_base_url, key, gemini_prompt(body));
        read_answer = &read_gemini_answer;
    } else {
        const std::string key = api_key(settings, "ANTHROPIC_API_KEY");
        if (key.empty() || curl_library() == nullptr) {
            throw std::runtime_error("No Anthropic API key configured");
        }
        call = anthropic_call(settings_.anthropic_base_url, key, body);
        read_answer = &read_anthropic_answer;
    }
    // The limit counts from the request's arrival, so that a request queued behind others
    // that wait for a stalled provider is not answered later than the limit either.
    const auto deadline = std::chrono::steady_clock::now() + settings_.time_limit;
    workers_.run(
        [call = std::move(call), keys = std::move(keys), read_answer, deadline,
         limit = settings_.time_limit]() -> std::pair<json, bool> {
            try {
                const std::string text = read_answer(https_post(call, deadline));
                return {
                    json{{"content", json::array({json{{"text", without_secrets(text, keys)}}})}},
                    true};
            } catch (const https_timeout&) {
                return {json{{"error", "the AI provider did not answer within " +
                                           std::to_string(limit.count()) + " seconds"}},
                        false};
            } catch (const std::exception& error) {
                // Masked before it is shortened, so that no cut can leave part of a key.
                return {json{{"error",
                              shortened(without_secrets(error.what(), keys), error_text_bytes)}},
                        false};
            }
        },
        [done = std::move(done)](std::pair<json, bool> result) mutable {
            done(std::move(result.first), result.second);
        });
}

} // namespace quillora
