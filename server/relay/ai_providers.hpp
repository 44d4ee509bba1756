// The AI providers the relay can ask, one entry each: the settings that configure it, where it
// is, and its wire format. The relay, the managed settings list and the error texts read this
// table; adding a provider is adding an entry (and its wire format in provider_calls).
#pragma once

#include "relay/provider_calls.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillora {

struct ai_provider {
    std::string_view name;  // the value of AI_PROVIDER that chooses it
    std::string_view label; // how texts for the user name it
    std::string_view key_setting;
    bool key_required;
    // Whether the environment variable named like key_setting stands in for a missing key. Not
    // for a provider whose address the user types: a key made for one service must not travel
    // to another.
    bool key_from_environment;
    std::string_view model_setting;
    std::string_view default_model;
    // Where it is: a fixed address, which the environment variable address_variable may replace
    // (tests point it at a stand-in), or with address_setting the one the settings file names.
    std::string_view default_address;
    std::string_view address_variable;
    std::string_view address_setting;
    provider_call (*call)(const provider_request&);
    std::string (*read_reply)(const provider_answer&);
};

inline constexpr std::string_view provider_choice_setting = "AI_PROVIDER";

// Every provider, Gemini first (the default) and Anthropic second (any unknown name).
extern const std::span<const ai_provider> ai_providers;

// The provider the AI_PROVIDER setting chooses: Gemini when it is absent, Anthropic for a name
// no entry has (the empty text included), as settings files written before others existed
// expect.
const ai_provider& chosen_provider(const std::optional<std::string>& choice);

// Every setting of every provider (key, model, address), in table order.
std::vector<std::string_view> provider_settings();

// The address without a trailing slash. Throws relay_failure (bad-address) for an empty one,
// and for one that is neither https:// nor plain http:// to this computer (127.0.0.1, [::1] or
// localhost, any port), which is the only place a request may travel unencrypted.
std::string checked_provider_address(const ai_provider& provider, std::string address);

} // namespace quillora
