#include "relay/provider_calls.hpp"

#include "text/stored_text.hpp"
#include "text/utf8.hpp"

#include <stdexcept>
#include <string_view>

namespace quillora {

using json = nlohmann::ordered_json;

namespace {

json parsed_or_null(const std::string& body) {
    return json::parse(body, nullptr, /*allow_exceptions=*/false);
}

// A member's text, or "" when it is absent or not text: an error body of an unexpected
// shape must still give the provider's error, not a JSON library's.
std::string text_member(const json& object, const char* name) {
    const auto member = object.find(name);
    return member != object.end() && member->is_string() ? member->get<std::string>() : "";
}

// The body as UTF-8, each byte of an ill-formed sequence replaced by U+FFFD: the text goes
// into a JSON answer, and a gateway's error page may be in any encoding.
std::string as_utf8(std::string_view bytes) {
    std::string text;
    for (std::size_t bad = find_invalid_utf8(bytes); bad != std::string_view::npos;
         bad = find_invalid_utf8(bytes)) {
        text.append(bytes.substr(0, bad)).append("\xEF\xBF\xBD");
        bytes.remove_prefix(bad + 1);
    }
    return text.append(bytes);
}

// The provider's error text: its own message where the body carries one, else the body.
[[noreturn]] void fail_with_provider_error(const provider_answer& answer, const json& body,
                                           const std::string& prefix) {
    std::string detail = as_utf8(answer.body);
    if (body.is_object() && body.contains("error") && body["error"].is_object()) {
        const json& error = body["error"];
        std::string kind = text_member(error, "type");
        kind = kind.empty() ? text_member(error, "status") : kind;
        const std::string message = text_member(error, "message");
        if (!kind.empty() || !message.empty()) {
            detail = kind.empty() ? message : kind + ": " + message;
        }
    }
    throw std::runtime_error(prefix + std::to_string(answer.status) + " - " + detail);
}

} // namespace

std::string gemini_prompt(const json& body) {
    std::string prompt;
    const auto system = body.find("system");
    if (system != body.end() && system->is_string() &&
        !system->get_ref<const std::string&>().empty()) {
        prompt += "System: " + system->get<std::string>() + "\n\n";
    }
    const auto messages = body.find("messages");
    if (messages == body.end()) {
        return prompt;
    }
    if (!messages->is_array()) {
        throw std::runtime_error("'messages' must be an array");
    }
    for (const json& message : *messages) {
        if (!message.is_object() || !message.contains("role") || !message.contains("content")) {
            throw std::runtime_error("every message needs a 'role' and a 'content'");
        }
        const json& role = message["role"];
        prompt += role.is_string() && role == "user" ? "User: " : "Assistant: ";
        prompt += stored_text(message["content"]) + "\n\n";
    }
    return prompt;
}

provider_call gemini_call(const std::string& base_url, const std::string& key,
                          const std::string& prompt) {
    const json request{
        {"contents",
         json::array({json{{"role", "user"}, {"parts", json::array({{{"text", prompt}}})}}})}};
    return {base_url + "/v1beta/models/" + gemini_model + ":generateContent",
            {"Content-Type: application/json", "x-goog-api-key: " + key},
            request.dump(),
            key};
}

provider_call anthropic_call(const std::string& base_url, const std::string& key,
                             const json& body) {
    json request{{"model", body.value("model", json(default_anthropic_model))},
                 {"max_tokens", body.value("max_tokens", json(default_max_tokens))}};
    // The Messages API refuses an empty system text; leaving it out means the same.
    const json system = body.value("system", json(""));
    if (!(system.is_string() && system.get_ref<const std::string&>().empty())) {
        request["system"] = system;
    }
    request["messages"] = body.value("messages", json::array());
    return {base_url + "/v1/messages",
            {"Content-Type: application/json", "x-api-key: " + key,
             std::string("anthropic-version: ") + anthropic_version},
            request.dump(),
            key};
}

std::string read_gemini_answer(const provider_answer& answer) {
    const json body = parsed_or_null(answer.body);
    if (answer.status != 200) {
        fail_with_provider_error(answer, body, "Gemini error ");
    }
    if (!body.is_object()) {
        throw std::runtime_error("Gemini answered something that is not JSON");
    }
    const auto candidates = body.find("candidates");
    if (candidates == body.end() || !candidates->is_array() || candidates->empty()) {
        const auto feedback = body.find("promptFeedback");
        if (feedback != body.end() && feedback->contains("blockReason")) {
            throw std::runtime_error("Gemini blocked the prompt: " +
                                     stored_text((*feedback)["blockReason"]));
        }
        throw std::runtime_error("Gemini's answer contains no text");
    }
    const json& candidate = candidates->front();
    if (!candidate.is_object()) {
        throw std::runtime_error("Gemini's answer contains no text");
    }
    std::string text;
    bool has_text = false;
    if (candidate.contains("content") && candidate["content"].contains("parts") &&
        candidate["content"]["parts"].is_array()) {
        for (const json& part : candidate["content"]["parts"]) {
            if (part.is_object() && part.contains("text") && part["text"].is_string()) {
                text += part["text"].get<std::string>();
                has_text = true;
            }
        }
    }
    if (!has_text) {
        throw std::runtime_error("Gemini's answer contains no text (finish reason: " +
                                 stored_text(candidate.value("finishReason", json("none"))) + ")");
    }
    return text;
}

std::string read_anthropic_answer(const provider_answer& answer) {
    const json body = parsed_or_null(answer.body);
    if (answer.status != 200) {
        fail_with_provider_error(answer, body, "Anthropic error ");
    }
    if (!body.is_object() || !body.contains("content") || !body["content"].is_array() ||
        body["content"].empty()) {
        throw std::runtime_error("Anthropic's answer has no content blocks");
    }
    const json& first = body["content"].front();
    if (!first.is_object() || !first.contains("text") || !first["text"].is_string()) {
        throw std::runtime_error("Anthropic's first content block has no text");
    }
    return first["text"].get<std::string>();
}

std::string without_secret(std::string text, const std::string& secret) {
    if (secret.empty()) {
        return text;
    }
    const std::string mask = "[redacted]";
    // The search goes on after the mask, which may itself contain the secret.
    for (std::size_t at = text.find(secret); at != std::string::npos;
         at = text.find(secret, at + mask.size())) {
        text.replace(at, secret.size(), mask);
    }
    return text;
}

} // namespace quillora
