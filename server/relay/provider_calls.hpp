// The AI providers' wire formats: the request the relay sends each of them and how their
// answers (and error bodies) become a reply text or a coded failure. Pure, so the exact bytes
// can be tested without a network.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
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

// What a relay request is sent with: the provider's address and the key and model the settings
// name for it, and the page's message request.
struct provider_request {
    std::string base_url;
    std::string key; // may be empty for a provider that takes none
    std::string model;
    const nlohmann::ordered_json& body;
};

// Why a relay request gives no reply, as the page is told: a short stable code, the HTTP
// status of a provider's refusal (0 for none), and the provider's own message as `what()`.
struct relay_failure : std::runtime_error {
    relay_failure(const char* code, const std::string& message, long status = 0)
        : std::runtime_error(message), code(code), status(status) {}
    const char* code;
    long status;
};

// The codes of relay_failure.
namespace failure_code {
inline constexpr const char* no_key = "no-key";
inline constexpr const char* bad_address = "bad-address";
inline constexpr const char* bad_request = "bad-request";
inline constexpr const char* refused = "refused";
inline constexpr const char* unreachable = "unreachable";
inline constexpr const char* timed_out = "timeout";
inline constexpr const char* unreadable = "unreadable";
} // namespace failure_code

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

inline constexpr int default_max_tokens = 1024;
inline constexpr const char* anthropic_version = "2023-06-01";

// The prompt the Gemini path sends: the system text, then one labelled part per message.
// Throws relay_failure (bad-request) when `messages` is not an array or a message lacks `role`
// or `content`.
std::string gemini_prompt(const nlohmann::ordered_json& body);

// Gemini: the prompt alone, for the model in the address; nothing else of the body is sent.
provider_call gemini_call(const provider_request& request);
// Anthropic's Messages API: `max_tokens`, `system` and `messages` from the body, with their
// defaults.
provider_call anthropic_call(const provider_request& request);
// An OpenAI-compatible chat-completions endpoint: `<base_url>/chat/completions`, where the
// base URL ends in the API's version (".../v1"); the system text becomes the first message.
// The key, when there is one, is sent as a bearer token.
provider_call openai_call(const provider_request& request);

// The reply text, or relay_failure: `refused` with the provider's own error text and the
// status for an answer other than 200, `unreadable` for one that holds no text. An answer cut
// short is unreadable even when its status is 200.
std::string read_gemini_answer(const provider_answer& answer);
std::string read_anthropic_answer(const provider_answer& answer);
std::string read_openai_answer(const provider_answer& answer);

// `text` with every occurrence of `secret` masked as "[redacted]".
std::string without_secret(std::string text, const std::string& secret);
// The same for each of `secrets`, the longest first, so that a key that contains another
// is masked whole; empty ones mask nothing.
std::string without_secrets(std::string text, std::vector<std::string> secrets);

// The first `bytes` of the UTF-8 `text` and an ellipsis (U+2026) when it is longer; a
// character is never cut in two.
std::string shortened(std::string text, std::size_t bytes);

} // namespace quillora
