// Where the server's requests to the outside go and how long each may wait: the AI providers
// and the catalogues' image hosts. The environment can name other addresses, so that tests
// point them at local stand-ins.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>

namespace quillora {

// The variable's text, or `fallback` when it is unset or empty.
std::string environment_or(const char* name, std::string fallback);

struct relay_settings {
    // By provider name, the address of each provider whose address is fixed (see ai_providers).
    std::map<std::string, std::string, std::less<>> provider_addresses;
    std::chrono::seconds time_limit{120};
    std::string open_library_covers_base_url = "https://covers.openlibrary.org";
    std::string tmdb_images_base_url = "https://image.tmdb.org";
    std::chrono::seconds cover_time_limit{15};

    // The defaults, with each provider's address variable (QUILLORA_GEMINI_BASE_URL,
    // QUILLORA_ANTHROPIC_BASE_URL), QUILLORA_RELAY_TIME_LIMIT (seconds),
    // QUILLORA_OPEN_LIBRARY_COVERS_BASE_URL, QUILLORA_TMDB_IMAGES_BASE_URL and
    // QUILLORA_COVER_TIME_LIMIT (seconds) taken from the environment when set.
    static relay_settings from_environment();
};

} // namespace quillora
