// A local HTTP server that stands in for an AI provider or an image host in tests: it
// records every request and answers from a script, so the relay and the cover downloads can
// be tested without a network.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quillora::testing {

struct recorded_request {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers; // in order, names as sent
    std::string body;

    // Every value of a header, compared case-insensitively by name.
    std::vector<std::string> all(const std::string& name) const;
    // The single value of a header, or "" when absent.
    std::string header(const std::string& name) const;
};

struct scripted_answer {
    int status = 200;
    std::string body;
    std::string content_type = "application/json";
    // Sent as the Location header when not empty, as a redirect names where to go.
    std::string location = {};
    // Waits this long after the whole request has arrived before answering.
    std::chrono::milliseconds delay{0};
    // Holds the connection open without a byte until the stand-in goes away.
    bool never_answer = false;
    // Every "{key}" in the body becomes the API key the request carried (its x-goog-api-key
    // or x-api-key header, or its bearer token), as a provider that echoes what it was sent.
    bool echo_key = false;
};

// The real providers' answer shapes.
scripted_answer gemini_success(const std::string& text);
scripted_answer gemini_error(); // 400, an invalid key
scripted_answer anthropic_success(const std::string& text,
                                  const std::string& model = "claude-sonnet-4-20250514");
scripted_answer anthropic_error(); // 401, an invalid key
// An OpenAI-compatible chat-completions endpoint's (llama.cpp, Ollama, LM Studio, vLLM).
scripted_answer openai_success(const std::string& text);
scripted_answer openai_error(); // 401, an invalid key
scripted_answer never_answering();
// A provider whose reply text (success) or error message (`status` other than 200) repeats
// the key it was sent, as `text` does where it says "{key}".
scripted_answer gemini_echoing_key(const std::string& text, int status = 200);
scripted_answer anthropic_echoing_key(const std::string& text, int status = 200);
scripted_answer openai_echoing_key(const std::string& text, int status = 200);
// `bytes` bytes of a gateway's HTML error page, e.g. several megabytes of it.
scripted_answer flood(int status, std::size_t bytes);

class stand_in_provider {
public:
    // Listens on a free port of 127.0.0.1 and answers every request with `answer` until
    // told otherwise.
    explicit stand_in_provider(scripted_answer answer = {});
    stand_in_provider(const stand_in_provider&) = delete;
    stand_in_provider& operator=(const stand_in_provider&) = delete;
    ~stand_in_provider();

    unsigned short port() const;
    // "http://127.0.0.1:<port>", the form the relay takes as a provider's base URL.
    std::string base_url() const;

    // The answer to every request from now on.
    void answer_with(scripted_answer answer);
    // Answers the next request with `answer`, before the standing one; queued in order.
    void answer_next_with(scripted_answer answer);

    // Every request that has arrived completely, oldest first.
    std::vector<recorded_request> requests() const;
    // Waits until `count` requests have arrived; false when they haven't within `timeout`.
    bool wait_for_requests(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    struct state;
    std::unique_ptr<state> state_;
};

} // namespace quillora::testing
