#include "relay/ai_providers.hpp"

#include <algorithm>
#include <cctype>

namespace quillora {

const std::array<ai_provider, 3> ai_providers{{
    {"gemini", "Gemini", "GEMINI_API_KEY", true, true, "GEMINI_MODEL", "gemini-2.0-flash-lite",
     "https://generativelanguage.googleapis.com", "QUILLORA_GEMINI_BASE_URL", "", &gemini_call,
     &read_gemini_answer},
    {"anthropic", "Anthropic", "ANTHROPIC_API_KEY", true, true, "ANTHROPIC_MODEL",
     "claude-sonnet-4-20250514", "https://api.anthropic.com", "QUILLORA_ANTHROPIC_BASE_URL", "",
     &anthropic_call, &read_anthropic_answer},
    {"openai", "The OpenAI-compatible provider", "OPENAI_API_KEY", false, false, "OPENAI_MODEL",
     "gpt-4o-mini", "", "", "OPENAI_BASE_URL", &openai_call, &read_openai_answer},
}};

const ai_provider& chosen_provider(const std::optional<std::string>& choice) {
    const std::string name = choice.value_or("gemini");
    const auto found = std::ranges::find(ai_providers, name, &ai_provider::name);
    return found != ai_providers.end() ? *found : ai_providers[1];
}

std::vector<std::string_view> provider_settings() {
    std::vector<std::string_view> names;
    for (const ai_provider& provider : ai_providers) {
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
