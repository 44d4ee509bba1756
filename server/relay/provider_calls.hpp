// The two AI providers' wire formats: the request the relay sends each of them and how their
// answers (and error bodies) become a reply text or an error text. Pure, so the exact bytes
// can be tested without a network.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace quillora {

// One HTTPS request to a provider.
struct provider_call {
    std::string url;
    std::vector<std::string> headers; // "Name: value"
    std::string body;
    std::string secret; // the API key, kept out of every error text
};

// What came back: the HTTP status and body.
struct provider_answer {
    long status = 0;
    std::string body;
    // The provider sent more than provider_answer_bytes: `body` holds the first of them and
    // the rest was never read.
    bool cut_short = false;
};

// The most bytes read of a provider's answer, success or error: a reply of a few thousand
// words is some 50 KiB of JSON.
inline constexpr std::size_t provider_answer_bytes = 1024 * 1024;
// The most bytes of an error text passed on to the page, an ellipsis after them.
inline constexpr std::size_t error_text_bytes = 2048;

inline constexpr const char* gemini_model = "gemini-2.0-flash-lite";
inline constexpr const char* default_anthropic_model = "claude-sonnet-4-20250514";
inline constexpr int default_max_tokens = 1024;
inline constexpr const char* anthropic_version = "2023-06-01";

// The prompt the Gemini path sends: the system text, then one labelled part per message.
// Throws std::runtime_error when `messages` is not an array or a message lacks `role` or
// `content`.
std::string gemini_prompt(const nlohmann::ordered_json& body);

provider_call gemini_call(const std::string& base_url, const std::string& key,
                          const std::string& prompt);

// `model`, `max_tokens`, `system` and `messages` from the body, with their defaults.
provider_call anthropic_call(const std::string& base_url, const std::string& key,
                             const nlohmann::ordered_json& body);

// The reply text, or std::runtime_error with the provider's own error text. An answer cut
// short is an error even when its status is 200.
std::string read_gemini_answer(const provider_answer& answer);
std::string read_anthropic_answer(const provider_answer& answer);

// `text` with every occurrence of `secret` masked as "[redacted]".
std::string without_secret(std::string text, const std::string& secret);
// The same for each of `secrets`, the longest first, so that a key that contains another
// is masked whole; empty ones mask nothing.
std::string without_secrets(std::string text, std::vector<std::string> secrets);

// The first `bytes` of the UTF-8 `text` and an ellipsis (U+2026) when it is longer; a
// character is never cut in two.
std::string shortened(std::string text, std::size_t bytes);

} // namespace quillora
