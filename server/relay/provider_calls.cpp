/*
 * Translates the relay's message requests into three wire formats (Gemini's generateContent,
 * Anthropic's Messages API and an OpenAI-style chat completions endpoint) and reads each format's
 * answer back into plain text. Each reader checks in the same order: a cut-short success first,
 * then a non-200 status (worded by `fail_with_provider_error`), then the body's shape. Failures
 * are thrown as `relay_failure` with a `failure_code`. The masking and shortening helpers at the
 * end are used by the relay and the HTTPS client to word every error text.
 */
#include "relay/provider_calls.hpp"

#include "text/bounded_json.hpp"
#include "text/stored_text.hpp"
#include "text/utf8.hpp"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace quillora {

using json = nlohmann::ordered_json;

namespace {

// The body as JSON, or null when it is not JSON or goes beyond the bounds of any real
// answer (a body nested a million levels deep must not exhaust the stack).
json parsed_or_null(const std::string& body) {
    // Both exception kinds collapse to null, so the readers need only shape tests: `find` on null
    // gives `end()` and `is_object` is false.
    try {
        return parse_bounded_json(body);
    } catch (const json::exception&) {
        return nullptr;
    } catch (const json_out_of_bounds&) {
        return nullptr;
    }
}

// An answer of status 200 that was cut short can't be read, whatever its first bytes.
void require_whole(const provider_answer& answer, const char* provider) {
    // A cut-short answer with another status still reaches `fail_with_provider_error`, which words
    // the bytes that did arrive.
    if (answer.cut_short && answer.status == 200) {
        throw relay_failure(failure_code::unreadable,
                            std::string(provider) + "'s answer is longer than " +
                                std::to_string(provider_answer_bytes) + " bytes");
    }
}

[[noreturn]] void fail_unreadable(const std::string& text) {
    throw relay_failure(failure_code::unreadable, text);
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
    // Each pass keeps the valid prefix, appends U+FFFD and drops the one bad byte; "a\xFFb"
    // becomes "a", U+FFFD, "b".
    for (std::size_t bad = find_invalid_utf8(bytes); bad != std::string_view::npos;
         bad = find_invalid_utf8(bytes)) {
        text.append(bytes.substr(0, bad)).append("\xEF\xBF\xBD");
        bytes.remove_prefix(bad + 1);
    }
    return text.append(bytes);
}

// The provider's error text: its own message where the body carries one, else the body.
[[noreturn]] void fail_with_provider_error(const provider_answer& answer, const json& body) {
    // The raw body stays the detail unless the error object yields a kind or a message.
    std::string detail = as_utf8(answer.body);
    if (body.is_object() && body.contains("error") && body["error"].is_object()) {
        const json& error = body["error"];
        // `type` wins and `status` is the fallback;
        // {"error":{"status":"INVALID_ARGUMENT","message":"x"}} gives "INVALID_ARGUMENT: x", and a
        // message alone gives just the message.
        std::string kind = text_member(error, "type");
        kind = kind.empty() ? text_member(error, "status") : kind;
        const std::string message = text_member(error, "message");
        if (!kind.empty() || !message.empty()) {
            detail = kind.empty() ? message : kind + ": " + message;
        }
    }
    // The HTTP status travels with the failure so that the answer can carry it.
    throw relay_failure(failure_code::refused, detail, answer.status);
}

} // namespace

// Flattens the system text and the whole conversation into one text, because `gemini_call` sends
// it as a single user turn.
std::string gemini_prompt(const json& body) {
    std::string prompt;
    const auto system = body.find("system");
    if (system != body.end() && system->is_string() &&
        !system->get_ref<const std::string&>().empty()) {
        prompt += "System: " + system->get<std::string>() + "\n\n";
    }
    const auto messages = body.find("messages");
    // Without `messages`, the prompt is only the system part, possibly empty.
    if (messages == body.end()) {
        return prompt;
    }
    if (!messages->is_array()) {
        throw relay_failure(failure_code::bad_request, "'messages' must be an array");
    }
    for (const json& message : *messages) {
        if (!message.is_object() || !message.contains("role") || !message.contains("content")) {
            throw relay_failure(failure_code::bad_request,
                                "every message needs a 'role' and a 'content'");
        }
        const json& role = message["role"];
        // Any role other than the exact text "user", including a non-text role, is labelled
        // Assistant.
        prompt += role.is_string() && role == "user" ? "User: " : "Assistant: ";
        prompt += stored_text(message["content"]) + "\n\n";
    }
    return prompt;
}

provider_call gemini_call(const provider_request& request) {
    const json sent{
        {"contents",
         json::array({json{{"role", "user"},
                           {"parts", json::array({{{"text", gemini_prompt(request.body)}}})}}})}};
    // The key goes in a header, and it is also the call's secret, masked from that request's error
    // texts.
    return {request.base_url + "/v1beta/models/" + request.model + ":generateContent",
            {"Content-Type: application/json", "x-goog-api-key: " + request.key},
            sent.dump(),
            request.key};
}

provider_call anthropic_call(const provider_request& request) {
    const json& body = request.body;
    json sent{{"model", request.model},
              {"max_tokens", body.value("max_tokens", json(default_max_tokens))}};
    // The Messages API refuses an empty system text; leaving it out means the same.
    const json system = body.value("system", json(""));
    // Only an empty text is dropped; a non-text system value such as an array of blocks is passed
    // on as is.
    if (!(system.is_string() && system.get_ref<const std::string&>().empty())) {
        sent["system"] = system;
    }
    // Messages are forwarded unchecked here; a malformed list is left for the provider to refuse.
    sent["messages"] = body.value("messages", json::array());
    return {request.base_url + "/v1/messages",
            {"Content-Type: application/json", "x-api-key: " + request.key,
             std::string("anthropic-version: ") + anthropic_version},
            sent.dump(),
            request.key};
}

provider_call openai_call(const provider_request& request) {
    const json& body = request.body;
    json messages = json::array();
    const json system = body.value("system", json(""));
    if (!(system.is_string() && system.get_ref<const std::string&>().empty())) {
        messages.push_back(json{{"role", "system"}, {"content", system}});
    }
    const json asked = body.value("messages", json::array());
    // A missing `messages` becomes an empty array; only a present non-array value is refused
    // before sending.
    if (!asked.is_array()) {
        throw relay_failure(failure_code::bad_request, "'messages' must be an array");
    }
    // Text blocks ({"type": "text", "text": ...}) are a content form this API takes as well.
    messages.insert(messages.end(), asked.begin(), asked.end());
    const json sent{{"model", request.model},
                    {"max_tokens", body.value("max_tokens", json(default_max_tokens))},
                    {"messages", messages}};
    std::vector<std::string> headers{"Content-Type: application/json"};
    // With an empty key no Authorization header is sent, so an endpoint that needs no key gets
    // none.
    if (!request.key.empty()) {
        headers.push_back("Authorization: Bearer " + request.key);
    }
    return {request.base_url + "/chat/completions", std::move(headers), sent.dump(), request.key};
}

std::string read_gemini_answer(const provider_answer& answer) {
    require_whole(answer, "Gemini");
    const json body = parsed_or_null(answer.body);
    if (answer.status != 200) {
        fail_with_provider_error(answer, body);
    }
    if (!body.is_object()) {
        fail_unreadable("Gemini answered something that is not JSON");
    }
    const auto candidates = body.find("candidates");
    if (candidates == body.end() || !candidates->is_array() || candidates->empty()) {
        const auto feedback = body.find("promptFeedback");
        // A missing or empty candidate list with a block reason is a refusal, not an unreadable
        // answer.
        if (feedback != body.end() && feedback->contains("blockReason")) {
            throw relay_failure(failure_code::refused, "Gemini blocked the prompt: " +
                                                           stored_text((*feedback)["blockReason"]));
        }
        fail_unreadable("Gemini's answer contains no text");
    }
    const json& candidate = candidates->front();
    if (!candidate.is_object()) {
        fail_unreadable("Gemini's answer contains no text");
    }
    // Every text part of the first candidate is joined in order; parts without text are skipped.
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
    // Tracked apart from `text.empty()`, so a candidate whose text parts are all empty returns ""
    // and is not a failure.
    if (!has_text) {
        fail_unreadable("Gemini's answer contains no text (finish reason: " +
                        stored_text(candidate.value("finishReason", json("none"))) + ")");
    }
    return text;
}

std::string read_anthropic_answer(const provider_answer& answer) {
    require_whole(answer, "Anthropic");
    const json body = parsed_or_null(answer.body);
    if (answer.status != 200) {
        fail_with_provider_error(answer, body);
    }
    if (!body.is_object() || !body.contains("content") || !body["content"].is_array() ||
        body["content"].empty()) {
        fail_unreadable("Anthropic's answer has no content blocks");
    }
    // Only the first content block is read; later blocks are ignored.
    const json& first = body["content"].front();
    if (!first.is_object() || !first.contains("text") || !first["text"].is_string()) {
        fail_unreadable("Anthropic's first content block has no text");
    }
    return first["text"].get<std::string>();
}

std::string read_openai_answer(const provider_answer& answer) {
    require_whole(answer, "The provider");
    const json body = parsed_or_null(answer.body);
    if (answer.status != 200) {
        fail_with_provider_error(answer, body);
    }
    const auto choices = body.find("choices");
    if (choices == body.end() || !choices->is_array() || choices->empty()) {
        fail_unreadable("the provider's answer has no choices");
    }
    const json& choice = choices->front();
    const json* content = choice.is_object() && choice.contains("message") &&
                                  choice["message"].is_object() &&
                                  choice["message"].contains("content")
                              ? &choice["message"]["content"]
                              : nullptr;
    // A null content (a choice with no text) lands here as well as a missing one.
    if (content == nullptr || !content->is_string()) {
        fail_unreadable("the provider's first choice has no text (finish reason: " +
                        stored_text(choice.is_object() ? choice.value("finish_reason", json("none"))
                                                       : json("none")) +
                        ")");
    }
    return content->get<std::string>();
}

std::string without_secret(std::string text, const std::string& secret) {
    return without_secrets(std::move(text), {secret});
}

std::string without_secrets(std::string text, std::vector<std::string> secrets) {
    // Empty secrets are removed: `find("")` would match at every position and mask nothing but
    // insert masks.
    std::erase(secrets, std::string());
    // Longest first: where two begin at the same place, the longer is masked whole.
    std::sort(secrets.begin(), secrets.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    const std::string mask = "[redacted]";
    // One pass through the text, so that no mask is searched for another secret. `next`
    // holds each secret's next place at or after `done`.
    std::vector<std::size_t> next;
    for (const std::string& secret : secrets) {
        next.push_back(text.find(secret));
    }
    std::string out;
    std::size_t done = 0;
    for (;;) {
        std::size_t first = std::string::npos;
        std::size_t which = 0;
        for (std::size_t i = 0; i < secrets.size(); ++i) {
            // Only positions already passed by `done` (inside masked or copied text) are searched
            // again, from `done` on.
            if (next[i] != std::string::npos && next[i] < done) {
                next[i] = text.find(secrets[i], done);
            }
            // npos is the largest value, so an absent secret is never chosen; on a tie the
            // earlier, longer secret is kept.
            if (next[i] < first) {
                first = next[i];
                which = i;
            }
        }
        if (first == std::string::npos) {
            break;
        }
        // E.g. "ab KEY cd" with secret "KEY": first is 3, out becomes "ab [redacted]", done
        // becomes 6, and the loop ends, leaving " cd" to append.
        out.append(text, done, first - done).append(mask);
        done = first + secrets[which].size();
    }
    // A match always moves `done` past zero, so zero means no secret occurs and the text is
    // returned unchanged.
    if (done == 0) {
        return text;
    }
    return out.append(text, done);
}

std::string shortened(std::string text, std::size_t bytes) {
    if (text.size() <= bytes) {
        return text;
    }
    std::size_t cut = bytes;
    // Steps back to the start of a character, so no UTF-8 sequence is split; with bytes 4 and
    // "abcé" followed by more text, text[4] is é's second byte, and the cut becomes 3.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut; // text[cut] continues a character that starts before it
    }
    text.resize(cut);
    // The ellipsis adds three bytes, so the result may exceed `bytes` by up to three.
    return text.append("\xE2\x80\xA6");
}

} // namespace quillora
