#include "relay/ai_relay.hpp"

#include "relay/ai_providers.hpp"
#include "relay/curl_library.hpp"
#include "relay/https_client.hpp"
#include "relay/provider_calls.hpp"
#include "store/env_file.hpp"

#include <string>
#include <utility>
#include <vector>

namespace quillora {

using json = nlohmann::ordered_json;

namespace {

// The provider's key from the settings file, else (where the provider allows it) from the
// environment variable of the same name.
std::string api_key(const env_table& settings, const ai_provider& provider) {
    const std::string from_file = settings.get(provider.key_setting).value_or("");
    return from_file.empty() && provider.key_from_environment
               ? environment_or(std::string(provider.key_setting).c_str(), "")
               : from_file;
}

// A setting's text, or `fallback` when it is absent or empty.
std::string setting_or(const env_table& settings, std::string_view name,
                       std::string_view fallback) {
    const std::string value = settings.get(name).value_or("");
    return value.empty() ? std::string(fallback) : value;
}

// The failure as the page reads it: the message (keys masked before it is shortened, so that
// no cut can leave part of a key), its code, the provider asked, and a refusal's status.
json failure_answer(const ai_provider& provider, const char* code, const std::string& message,
                    long status, const std::vector<std::string>& keys) {
    json answer{{"error", shortened(without_secrets(message, keys), error_text_bytes)},
                {"code", code},
                {"provider", provider.name}};
    if (status != 0) {
        answer["status"] = status;
    }
    return answer;
}

} // namespace

ai_relay::ai_relay(boost::asio::any_io_executor server_thread, relay_settings settings)
    : settings_(std::move(settings)), workers_(std::move(server_thread), 4) {}

provider_call ai_relay::call_for(const env_table& settings, const ai_provider& provider,
                                 const json& body) const {
    const std::string key = api_key(settings, provider);
    if (provider.key_required && (key.empty() || curl_library() == nullptr)) {
        throw relay_failure(failure_code::no_key,
                            "No " + std::string(provider.label) + " API key configured");
    }
    const auto fixed = settings_.provider_addresses.find(provider.name);
    const std::string address =
        fixed != settings_.provider_addresses.end()
            ? fixed->second
            : checked_provider_address(provider,
                                       settings.get(provider.address_setting).value_or(""));
    const std::string model = setting_or(settings, provider.model_setting, provider.default_model);
    return provider.call({address, key, model, body});
}

void ai_relay::relay(const server_state& state, const json& body, completion done) {
    const env_table settings = load_env(state.env_file);
    const ai_provider& provider = chosen_provider(settings.get(provider_choice_setting));
    // Every provider's key, whichever is asked: a provider's text that echoes any of them (a
    // reply, an error, a gateway's page) must not carry it into the page.
    std::vector<std::string> keys;
    for (const ai_provider& each : ai_providers) {
        keys.push_back(api_key(settings, each));
    }
    provider_call call;
    try {
        call = call_for(settings, provider, body);
    } catch (const relay_failure& failure) {
        done(failure_answer(provider, failure.code, failure.what(), failure.status, keys), false);
        return;
    }
    // The limit counts from the request's arrival, so that a request queued behind others
    // that wait for a stalled provider is not answered later than the limit either.
    const auto deadline = std::chrono::steady_clock::now() + settings_.time_limit;
    workers_.run(
        [call = std::move(call), keys = std::move(keys), &provider, deadline,
         limit = settings_.time_limit]() -> std::pair<json, bool> {
            try {
                const std::string text = provider.read_reply(https_post(call, deadline));
                return {
                    json{{"content", json::array({json{{"text", without_secrets(text, keys)}}})}},
                    true};
            } catch (const https_timeout&) {
                return {failure_answer(provider, failure_code::timed_out,
                                       "the AI provider did not answer within " +
                                           std::to_string(limit.count()) + " seconds",
                                       0, keys),
                        false};
            } catch (const relay_failure& failure) {
                return {
                    failure_answer(provider, failure.code, failure.what(), failure.status, keys),
                    false};
            } catch (const std::exception& error) {
                return {failure_answer(provider, failure_code::unreachable, error.what(), 0, keys),
                        false};
            }
        },
        [done = std::move(done)](std::pair<json, bool> result) mutable {
            done(std::move(result.first), result.second);
        });
}

} // namespace quillora
