#include "relay/https_client.hpp"

#include "relay/curl_library.hpp"

#include <memory>
#include <stdexcept>
#include <vector>

namespace quillora {

namespace {

struct easy_deleter {
    void operator()(CURL* handle) const { curl_library()->easy_cleanup(handle); }
};
struct list_deleter {
    void operator()(curl_slist* list) const { curl_library()->slist_free_all(list); }
};

// Keeps the answer's bytes up to `limit`. Beyond it the transfer stops: a flood is neither
// read to its end nor kept.
struct capped_sink {
    provider_answer& answer;
    std::size_t limit;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* sink_pointer) {
    capped_sink& sink = *static_cast<capped_sink*>(sink_pointer);
    const std::size_t bytes = size * count;
    const std::size_t room = sink.limit - sink.answer.body.size();
    if (bytes > room) {
        sink.answer.body.append(data, room);
        sink.answer.cut_short = true;
        return 0; // less than given: libcurl ends the transfer with CURLE_WRITE_ERROR
    }
    sink.answer.body.append(data, bytes);
    return bytes;
}

// What a request sends and how its failures read.
struct request {
    const std::string& url;
    const std::vector<std::string>& headers;
    const std::string* post_body; // nullptr for a GET
    const std::string& secret;    // masked in every error text
    std::string_view unreachable; // begins the text of a transfer that failed
};

provider_answer perform(const request& sent, std::chrono::steady_clock::time_point deadline,
                        std::size_t body_limit) {
    const auto began = std::chrono::steady_clock::now();
    const auto time_left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - began);
    if (time_left.count() <= 0) {
        throw https_timeout("no time left for the request");
    }
    const curl_functions* const library = curl_library();
    if (library == nullptr) {
        throw std::runtime_error("libcurl can't be loaded");
    }
    const curl_functions& curl = *library;
    const std::unique_ptr<CURL, easy_deleter> easy(curl.easy_init());
    if (!easy) {
        throw std::runtime_error("cannot start an HTTPS request");
    }
    std::unique_ptr<curl_slist, list_deleter> headers;
    for (const std::string& header : sent.headers) {
        curl_slist* grown = curl.slist_append(headers.get(), header.c_str());
        headers.release();
        headers.reset(grown);
    }
    provider_answer answer;
    capped_sink sink{answer, body_limit};
    char error_text[CURL_ERROR_SIZE] = {};
    CURL* handle = easy.get();
    curl.easy_setopt(handle, CURLOPT_URL, sent.url.c_str());
    curl.easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    if (sent.post_body != nullptr) {
        curl.easy_setopt(handle, CURLOPT_POSTFIELDS, sent.post_body->data());
        curl.easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(sent.post_body->size()));
    }
    curl.easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easy_setopt(handle, CURLOPT_WRITEFUNCTION, &collect);
    curl.easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
    curl.easy_setopt(handle, CURLOPT_ERRORBUFFER, error_text);
    curl.easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(time_left.count()));
    curl.easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 15L);
    curl.easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https,http");
    const CURLcode result = curl.easy_perform(handle);
    curl_off_t connected_after = 0;
    curl.easy_getinfo(handle, CURLINFO_CONNECT_TIME_T, &connected_after);
    // Once the time limit has run out, any stage that was cut off (even name resolution with
    // a few milliseconds left) is the time limit's failure; a connect limit that ran out first
    // means the peer was never reached, a network failure.
    const bool limit_ran_out = std::chrono::steady_clock::now() >= began + time_left;
    if (result == CURLE_OPERATION_TIMEDOUT && (connected_after > 0 || limit_ran_out)) {
        throw https_timeout(without_secret(error_text, sent.secret));
    }
    if (result != CURLE_OK && !(result == CURLE_WRITE_ERROR && answer.cut_short)) {
        const std::string detail = error_text[0] != '\0' ? error_text : curl.easy_strerror(result);
        throw std::runtime_error(
            without_secret(std::string(sent.unreachable) + detail, sent.secret));
    }
    curl.easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &answer.status);
    return answer;
}

} // namespace

provider_answer https_post(const provider_call& call,
                           std::chrono::steady_clock::time_point deadline, std::size_t body_limit) {
    return perform(
        {call.url, call.headers, &call.body, call.secret, "cannot reach the AI provider: "},
        deadline, body_limit);
}

provider_answer https_get(const std::string& url, std::chrono::steady_clock::time_point deadline,
                          std::size_t body_limit) {
    static const std::vector<std::string> no_headers;
    static const std::string no_secret;
    return perform({url, no_headers, nullptr, no_secret, ""}, deadline, body_limit);
}

} // namespace quillora
