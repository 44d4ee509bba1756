/*
 * Runs a loopback HTTP server on its own thread for tests, records each request and replies from a
 * script. A script is one standing answer plus a queue of one-shot answers that are used first,
 * oldest first. Accepting and serving run as Boost.Asio coroutines on one io_context that the
 * thread drives. The test thread sets answers and reads requests through the same mutex that the
 * server thread takes while recording. Because of that mutex, requests() and wait_for_requests()
 * see each request only after the whole request, body included, has been read.
 */
#include "stand_in_provider.hpp"

#include <algorithm>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http.hpp>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

namespace quillora::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using asio::ip::tcp;
using json = nlohmann::ordered_json;

// Scans every header in the order it was sent, so repeated headers come back in arrival order.
std::vector<std::string> recorded_request::all(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& [key, value] : headers) {
        if (beast::iequals(key, name)) {
            values.push_back(value);
        }
    }
    return values;
}

// Returns the first value when a header repeats, and "" when none matches.
std::string recorded_request::header(const std::string& name) const {
    const auto values = all(name);
    return values.empty() ? "" : values.front();
}

// The usage counts and model version are fixed; only `text` varies.
scripted_answer gemini_success(const std::string& text) {
    const json body{
        {"candidates",
         json::array(
             {json{{"content", json{{"parts", json::array({{{"text", text}}})}, {"role", "model"}}},
                   {"finishReason", "STOP"}}})},
        {"usageMetadata",
         json{{"promptTokenCount", 9}, {"candidatesTokenCount", 5}, {"totalTokenCount", 14}}},
        {"modelVersion", "gemini-2.0-flash-lite"}};
    return {200, body.dump()};
}

scripted_answer gemini_error() {
    const json body{{"error", json{{"code", 400},
                                   {"message", "API key not valid. Please pass a valid API key."},
                                   {"status", "INVALID_ARGUMENT"}}}};
    return {400, body.dump()};
}

scripted_answer anthropic_success(const std::string& text, const std::string& model) {
    const json body{{"id", "msg_1"},
                    {"type", "message"},
                    {"role", "assistant"},
                    {"content", json::array({json{{"type", "text"}, {"text", text}}})},
                    {"model", model},
                    {"stop_reason", "end_turn"},
                    {"stop_sequence", nullptr},
                    {"usage", json{{"input_tokens", 12}, {"output_tokens", 6}}}};
    return {200, body.dump()};
}

scripted_answer anthropic_error() {
    const json body{
        {"type", "error"},
        {"error", json{{"type", "authentication_error"}, {"message", "invalid x-api-key"}}}};
    return {401, body.dump()};
}

scripted_answer openai_success(const std::string& text) {
    const json body{
        {"id", "chatcmpl-1"},
        {"object", "chat.completion"},
        {"created", 1766000000},
        {"model", "llama3"},
        {"choices", json::array({json{{"index", 0},
                                      {"message", json{{"role", "assistant"}, {"content", text}}},
                                      {"finish_reason", "stop"}}})},
        {"usage", json{{"prompt_tokens", 12}, {"completion_tokens", 6}, {"total_tokens", 18}}}};
    return {200, body.dump()};
}

scripted_answer openai_error() {
    const json body{{"error", json{{"message", "Incorrect API key provided"},
                                   {"type", "invalid_request_error"},
                                   {"param", nullptr},
                                   {"code", "invalid_api_key"}}}};
    return {401, body.dump()};
}

scripted_answer never_answering() {
    scripted_answer answer;
    answer.never_answer = true;
    return answer;
}

// With status 200, `text` becomes the success reply; with any other status it becomes the error
// message. Either way, each "{key}" in it is filled in per request by with_key.
scripted_answer gemini_echoing_key(const std::string& text, int status) {
    scripted_answer answer;
    if (status == 200) {
        answer = gemini_success(text);
    } else {
        const json body{
            {"error", json{{"code", status}, {"message", text}, {"status", "INVALID_ARGUMENT"}}}};
        answer = {status, body.dump()};
    }
    answer.echo_key = true;
    return answer;
}

scripted_answer anthropic_echoing_key(const std::string& text, int status) {
    scripted_answer answer;
    if (status == 200) {
        answer = anthropic_success(text);
    } else {
        const json body{{"type", "error"},
                        {"error", json{{"type", "invalid_request_error"}, {"message", text}}}};
        answer = {status, body.dump()};
    }
    answer.echo_key = true;
    return answer;
}

scripted_answer openai_echoing_key(const std::string& text, int status) {
    scripted_answer answer;
    if (status == 200) {
        answer = openai_success(text);
    } else {
        const json body{{"error", json{{"message", text}, {"type", "invalid_request_error"}}}};
        answer = {status, body.dump()};
    }
    answer.echo_key = true;
    return answer;
}

// Pads the page with 'x' so the body is exactly `bytes` long, but never shorter than the two fixed
// parts together. For example, the prefix is 35 bytes and the suffix 18: `bytes` 100 gives 47
// 'x's, and `bytes` 10 gives the 53-byte page with none.
scripted_answer flood(int status, std::size_t bytes) {
    const std::string start = "<html><body><h1>Bad gateway</h1><p>";
    const std::string end = "</p></body></html>";
    std::string body = start;
    body.resize(std::max(bytes, start.size() + end.size()) - end.size(), 'x');
    body += end;
    return {status, std::move(body), "text/html"};
}

namespace {

// The key is taken from the first of these that is present: x-goog-api-key, then x-api-key, then
// an Authorization bearer token. Without any of them, every mark is simply removed.
std::string with_key(std::string body, const recorded_request& request) {
    std::string key = request.header("x-goog-api-key");
    key = key.empty() ? request.header("x-api-key") : key;
    const std::string bearer = "Bearer ";
    if (key.empty() && request.header("Authorization").starts_with(bearer)) {
        key = request.header("Authorization").substr(bearer.size());
    }
    const std::string mark = "{key}";
    // The search resumes after the inserted key, so a key that itself contains "{key}" is not
    // expanded again and cannot loop forever.
    for (std::size_t at = body.find(mark); at != std::string::npos;
         at = body.find(mark, at + key.size())) {
        body.replace(at, mark.size(), key);
    }
    return body;
}

} // namespace

struct stand_in_provider::state {
    // Declared first so that it goes last: the connections it still holds close with it.
    asio::io_context io;
    tcp::acceptor acceptor{io};
    unsigned short port = 0;
    mutable std::mutex mutex;
    mutable std::condition_variable arrived;
    std::vector<recorded_request> requests;
    std::deque<scripted_answer> queued;
    scripted_answer standing;
    std::thread thread;

    // Hands out the answer while still holding the lock, so two requests arriving together never
    // both take the same queued answer. A waiting wait_for_requests wakes as soon as the request
    // is appended.
    scripted_answer record(recorded_request request) {
        const std::lock_guard lock(mutex);
        requests.push_back(std::move(request));
        arrived.notify_all();
        if (queued.empty()) {
            return standing;
        }
        scripted_answer next = std::move(queued.front());
        queued.pop_front();
        return next;
    }

    // Each connection carries exactly one request and one reply. Errors, including a client that
    // disconnects mid-read or mid-write, end the coroutine quietly.
    asio::awaitable<void> serve(tcp::socket socket) {
        try {
            beast::flat_buffer buffer;
            http::request_parser<http::string_body> parser;
            // Allows request bodies of up to 64 MiB, so large uploads are recorded rather than
            // failing the read.
            parser.body_limit(64 * 1024 * 1024);
            // Reading the header alone first is what makes it possible to send the interim 100
            // reply before the client commits its body.
            co_await http::async_read_header(socket, buffer, parser, asio::use_awaitable);
            // Real providers let a client that asks go on with its body at once.
            if (beast::iequals(parser.get()[http::field::expect], "100-continue")) {
                http::response<http::empty_body> go_on{http::status::continue_, 11};
                co_await http::async_write(socket, go_on, asio::use_awaitable);
            }
            co_await http::async_read(socket, buffer, parser, asio::use_awaitable);
            const auto& request = parser.get();
            recorded_request seen{std::string(request.method_string()),
                                  std::string(request.target()),
                                  {},
                                  request.body()};
            for (const auto& field : request) {
                seen.headers.emplace_back(std::string(field.name_string()),
                                          std::string(field.value()));
            }
            // The copy keeps the headers available for with_key after `seen` has been moved into
            // the record.
            const recorded_request copy = seen;
            scripted_answer answer = record(std::move(seen));
            if (answer.echo_key) {
                answer.body = with_key(std::move(answer.body), copy);
            }
            asio::steady_timer wait(io);
            // A timer at the largest time point never fires. The coroutine stays suspended with
            // the socket open until the destructor stops the io_context.
            if (answer.never_answer) {
                wait.expires_at(asio::steady_timer::time_point::max());
                co_await wait.async_wait(asio::use_awaitable);
            }
            if (answer.delay.count() > 0) {
                wait.expires_after(answer.delay);
                co_await wait.async_wait(asio::use_awaitable);
            }
            http::response<http::string_body> response{static_cast<http::status>(answer.status),
                                                       11};
            response.set(http::field::content_type, answer.content_type);
            if (!answer.location.empty()) {
                response.set(http::field::location, answer.location);
            }
            // Closing after every reply means no client ever reuses a connection, so each request
            // is accepted and scripted on its own.
            response.keep_alive(false);
            response.body() = answer.body;
            response.prepare_payload();
            co_await http::async_write(socket, response, asio::use_awaitable);
            beast::error_code ignored;
            // Half-closing the sending side tells the client the reply has ended even while the
            // socket object still lives.
            socket.shutdown(tcp::socket::shutdown_send, ignored);
        } catch (const std::exception&) {
            // The client went away; nothing to answer.
        }
    }

    // Each accepted socket gets its own coroutine, so a delayed or never-answering reply does not
    // hold up later connections.
    asio::awaitable<void> accept_all() {
        for (;;) {
            tcp::socket socket = co_await acceptor.async_accept(asio::use_awaitable);
            asio::co_spawn(io, serve(std::move(socket)), asio::detached);
        }
    }
};

// Binding port 0 lets the system choose a free port; the actual number is read back from the bound
// endpoint.
stand_in_provider::stand_in_provider(scripted_answer answer) : state_(std::make_unique<state>()) {
    state_->standing = std::move(answer);
    const tcp::endpoint loopback(asio::ip::address_v4::loopback(), 0);
    state_->acceptor.open(loopback.protocol());
    state_->acceptor.set_option(tcp::acceptor::reuse_address(true));
    state_->acceptor.bind(loopback);
    state_->acceptor.listen();
    state_->port = state_->acceptor.local_endpoint().port();
    // The accept loop is queued before the thread starts, so run() has work and does not return at
    // once.
    asio::co_spawn(state_->io, state_->accept_all(), asio::detached);
    state_->thread = std::thread([this] { state_->io.run(); });
}

// Stopping the io_context abandons the accept loop and any timers still pending. After the join,
// the state, including the io_context and its open sockets, goes away with state_.
stand_in_provider::~stand_in_provider() {
    state_->io.stop();
    state_->thread.join();
}

unsigned short stand_in_provider::port() const {
    return state_->port;
}

std::string stand_in_provider::base_url() const {
    return "http://127.0.0.1:" + std::to_string(port());
}

// Leaves any queued answers in place; they are still used first.
void stand_in_provider::answer_with(scripted_answer answer) {
    const std::lock_guard lock(state_->mutex);
    state_->standing = std::move(answer);
}

void stand_in_provider::answer_next_with(scripted_answer answer) {
    const std::lock_guard lock(state_->mutex);
    state_->queued.push_back(std::move(answer));
}

std::vector<recorded_request> stand_in_provider::requests() const {
    const std::lock_guard lock(state_->mutex);
    return state_->requests;
}

// The predicate is checked before any waiting, so requests that have already arrived count and the
// call returns true at once.
bool stand_in_provider::wait_for_requests(std::size_t count,
                                          std::chrono::milliseconds timeout) const {
    std::unique_lock lock(state_->mutex);
    return state_->arrived.wait_for(lock, timeout,
                                    [&] { return state_->requests.size() >= count; });
}

} // namespace quillora::testing
