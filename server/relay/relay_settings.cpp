/*
 * Builds the relay's settings from the process environment: every setting starts at the default
 * given in relay_settings and is replaced only when its variable holds a usable value. Provider
 * addresses are read from each listed provider's own variable, and the two time limits accept only
 * a positive whole number of seconds.
 */
#include "relay/relay_settings.hpp"

#include "relay/ai_providers.hpp"

#include <charconv>
#include <cstdlib>

namespace quillora {

namespace {

// Only a whole number of seconds counts: a stray unit or typo must not turn a limit into a
// second or two that every peer overruns.
std::chrono::seconds environment_seconds(const char* name, std::chrono::seconds fallback) {
    // An unset or empty variable comes back as empty text, which from_chars rejects, so the
    // fallback stands.
    const std::string text = environment_or(name, "");
    long seconds = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seconds);
    // Worked: "30" gives 30 seconds; "30s" stops before the 's', so stop is not end; "0" and "-5"
    // parse but fail the positive check. All but the first keep the fallback.
    if (error == std::errc() && stop == end && seconds > 0) {
        return std::chrono::seconds(seconds);
    }
    return fallback;
}

} // namespace

std::string environment_or(const char* name, std::string fallback) {
    const char* value = std::getenv(name);
    // A variable set to the empty text counts as unset, so clearing it restores the default
    // instead of giving an empty address.
    return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

relay_settings relay_settings::from_environment() {
    relay_settings settings;
    // A provider whose address_variable is empty gets no entry, so a lookup of its name in
    // provider_addresses finds nothing.
    for (const ai_provider& provider : ai_providers) {
        if (!provider.address_variable.empty()) {
            settings.provider_addresses[std::string(provider.name)] =
                environment_or(std::string(provider.address_variable).c_str(),
                               std::string(provider.default_address));
        }
    }
    // Each call passes the member's own default as the fallback, so an unusable value leaves that
    // default in place.
    settings.time_limit = environment_seconds("QUILLORA_RELAY_TIME_LIMIT", settings.time_limit);
    settings.open_library_covers_base_url = environment_or("QUILLORA_OPEN_LIBRARY_COVERS_BASE_URL",
                                                           settings.open_library_covers_base_url);
    settings.tmdb_images_base_url =
        environment_or("QUILLORA_TMDB_IMAGES_BASE_URL", settings.tmdb_images_base_url);
    settings.cover_time_limit =
        environment_seconds("QUILLORA_COVER_TIME_LIMIT", settings.cover_time_limit);
    return settings;
}

} // namespace quillora
