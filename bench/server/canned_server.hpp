// A minimal HTTP answerer inside the benchmark: the same connection pattern as the data
// server (answer, shut the sending side, read to the end, close) and one fixed answer with no
// work in between. As the floor, its latency is what client, kernel and loopback cost on this
// machine; as a stand-in AI provider, it is a provider that answers at once.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace bench {

// The floor's answer: the empty table.
inline constexpr std::string_view floor_answer =
    "HTTP/1.0 200 OK\r\nServer: floor\r\nContent-Type: "
    "application/json\r\n\r\n[]";

// The body of the stand-in provider's answer: a real Gemini answer's shape, one short text.
inline constexpr std::string_view gemini_body =
    R"({"candidates":[{"content":{"parts":[{"text":"A short reaction."}],"role":"model"},)"
    R"("finishReason":"STOP"}]})";

// The stand-in provider's whole answer to any request.
std::string gemini_answer();

class canned_server {
public:
    // Tells a request head (request line and header lines) that deserves the answer.
    using head_check = std::function<bool(std::string_view head)>;

    // `answer` is sent whole to every request once its body has arrived; a request that
    // `accepts` refuses gets a 400 with a Gemini-style error instead. `threads` accept
    // connections in parallel: the relay asks the provider from several threads at once.
    explicit canned_server(std::string answer, unsigned threads = 1, head_check accepts = nullptr);
    canned_server(const canned_server&) = delete;
    canned_server& operator=(const canned_server&) = delete;
    ~canned_server();

    unsigned short port() const { return port_; }

private:
    void serve();

    std::string answer_;
    head_check accepts_;
    int listener_ = -1;
    unsigned short port_ = 0;
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> threads_;
};

} // namespace bench
