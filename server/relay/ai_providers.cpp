/*
 * Holds the fixed table of AI providers the relay can call and the lookups over it. Each entry
 * pairs its setting names for key, model and address with a default model and address and the
 * functions that send a call and read its reply. chosen_provider picks an entry by name,
 * provider_settings lists every setting name the table uses, and checked_provider_address vets an
 * address before use.
 */
#include "relay/ai_providers.hpp"

#include <algorithm>
#include <cctype>

namespace quillora {

namespace {

// Gemini and Anthropic have a fixed default address, an address variable and no address setting;
// the OpenAI-compatible entry has no default address but an OPENAI_BASE_URL setting, and its key
// is not required.
const ai_provider provider_table[]{
    {.name = "gemini",
     .label = "Gemini",
     .key_setting = "GEMINI_API_KEY",
     .key_required = true,
     .key_from_environment = true,
     .model_setting = "GEMINI_MODEL",
     .default_model = "gemini-2.0-flash-lite",
     .default_address = "https://generativelanguage.googleapis.com",
     .address_variable = "QUILLORA_GEMINI_BASE_URL",
     .address_setting = "",
     .call = &gemini_call,
     .read_reply = &read_gemini_answer},
    {.name = "anthropic",
     .label = "Anthropic",
     .key_setting = "ANTHROPIC_API_KEY",
     .key_required = true,
     .key_from_environment = true,
     .model_setting = "ANTHROPIC_MODEL",
     .default_model = "claude-sonnet-4-20250514",
     .default_address = "https://api.anthropic.com",
     .address_variable = "QUILLORA_ANTHROPIC_BASE_URL",
     .address_setting = "",
     .call = &anthropic_call,
     .read_reply = &read_anthropic_answer},
    {.name = "openai",
     .label = "The OpenAI-compatible provider",
     .key_setting = "OPENAI_API_KEY",
     .key_required = false,
     .key_from_environment = false,
     .model_setting = "OPENAI_MODEL",
     .default_model = "gpt-4o-mini",
     .default_address = "",
     .address_variable = "",
     .address_setting = "OPENAI_BASE_URL",
     .call = &openai_call,
     .read_reply = &read_openai_answer},
};

} // namespace

const std::span<const ai_provider> ai_providers{provider_table};

const ai_provider& chosen_provider(const std::optional<std::string>& choice) {
    // With no choice the name is gemini; a name must match exactly, case included.
    const std::string name = choice.value_or("gemini");
    const auto found = std::ranges::find(ai_providers, name, &ai_provider::name);
    return found != ai_providers.end() ? *found : ai_providers[1];
}

std::vector<std::string_view> provider_settings() {
    std::vector<std::string_view> names;
    for (const ai_provider& provider : ai_providers) {
        // Per provider in table order: key, model, then address setting, skipping empty names; the
        // table yields seven names.
        for (const std::string_view name :
             {provider.key_setting, provider.model_setting, provider.address_setting}) {
            if (!name.empty()) {
                names.push_back(name);
            }
        }
    }
    return names;
}

namespace {

// Whether the authority (host and port) of an http:// address is this computer.
bool is_loopback(std::string_view authority) {
    // Accepts the host alone or the host, a colon and one or more digits: "localhost:11434"
    // passes, while "localhost:" and "localhost.example:80" do not.
    for (const std::string_view host : {"127.0.0.1", "localhost", "[::1]"}) {
        if (authority == host) {
            return true;
        }
        if (authority.starts_with(host) && authority.size() > host.size() + 1 &&
            authority[host.size()] == ':' &&
            std::all_of(authority.begin() + static_cast<long>(host.size()) + 1, authority.end(),
                        [](unsigned char c) { return std::isdigit(c) != 0; })) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string checked_provider_address(const ai_provider& provider, std::string address) {
    while (address.ends_with('/')) {
        address.pop_back();
    }
    if (address.empty()) {
        throw relay_failure(failure_code::bad_address,
                            "no address is set (" + std::string(provider.address_setting) + ")");
    }
    constexpr std::string_view https = "https://";
    constexpr std::string_view http = "http://";
    if (address.starts_with(https) && address.size() > https.size()) {
        return address;
    }
    if (address.starts_with(http)) {
        const std::string_view rest = std::string_view(address).substr(http.size());
        if (is_loopback(rest.substr(0, rest.find_first_of("/?#")))) {
            return address;
        }
    }
    throw relay_failure(failure_code::bad_address,
                        "the address " + address +
                            " must begin with https:// (plain http:// only for "
                            "http://127.0.0.1:<port> or http://localhost:<port>)");
}

} // namespace quillora
