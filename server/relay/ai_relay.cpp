#include "relay/ai_relay.hpp"

#include "relay/curl_library.hpp"
#include "relay/https_post.hpp"
#include "relay/provider_calls.hpp"
#include "store/env_file.hpp"

#include <boost/asio/post.hpp>
#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillora {

using json = nlohmann::ordered_json;

namespace {

std::string environment_or(const char* name, std::string fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

// The key from the settings file, else from the environment variable of the same name.
std::string api_key(const env_table& settings, const char* name) {
    const std::string from_file = settings.get(name).value_or("");
    return from_file.empty() ? environment_or(name, "") : from_file;
}

} // namespace

relay_settings relay_settings::from_environment() {
    relay_settings settings;
    settings.gemini_base_url = environment_or("QUILLORA_GEMINI_BASE_URL", settings.gemini_base_url);
    settings.anthropic_base_url =
        environment_or("QUILLORA_ANTHROPIC_BASE_URL", settings.anthropic_base_url);
    // Only a whole number of seconds counts: a stray unit or typo must not turn the limit
    // into a second or two that every provider overruns.
    const std::string limit = environment_or("QUILLORA_RELAY_TIME_LIMIT", "");
    long seconds = 0;
    const char* const end = limit.data() + limit.size();
    const auto [stop, error] = std::from_chars(limit.data(), end, seconds);
    if (error == std::errc() && stop == end && seconds > 0) {
        settings.time_limit = std::chrono::seconds(seconds);
    }
    return settings;
}

ai_relay::ai_relay(boost::asio::any_io_executor server_thread, relay_settings settings)
    : server_thread_(std::move(server_thread)), settings_(std::move(settings)), workers_(4) {}

ai_relay::~ai_relay() {
    workers_.stop();
    workers_.join();
}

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
    boost::asio::post(workers_, [call = std::move(call), keys = std::move(keys), read_answer,
                                 done = std::move(done), deadline, limit = settings_.time_limit,
                                 home = server_thread_]() mutable {
        json answer;
        bool success = false;
        try {
            const std::string text = read_answer(https_post(call, deadline));
            answer = json{{"content", json::array({json{{"text", without_secrets(text, keys)}}})}};
            success = true;
        } catch (const provider_timeout&) {
            answer = json{{"error", "the AI provider did not answer within " +
                                        std::to_string(limit.count()) + " seconds"}};
        } catch (const std::exception& error) {
            // Masked before it is shortened, so that no cut can leave part of a key.
            answer =
                json{{"error", shortened(without_secrets(error.what(), keys), error_text_bytes)}};
        }
        boost::asio::post(home, [done = std::move(done), answer = std::move(answer),
                                 success]() mutable { done(std::move(answer), success); });
    });
}

} // namespace quillora
