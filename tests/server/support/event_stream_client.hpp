// A page's stream of change events (GET /api/events) read as the events come.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace quillora::testing {

class event_stream_client {
public:
    // Sends GET /api/events to 127.0.0.1:`port` with the Host header `host` (the server's own
    // when empty) and reads the answer's header and first lines; throws when it can't connect.
    explicit event_stream_client(unsigned short port, const std::string& host = "");
    event_stream_client(const event_stream_client&) = delete;
    event_stream_client& operator=(const event_stream_client&) = delete;
    ~event_stream_client();

    // What the server sent first: the header and the lines that open the stream.
    const std::string& opening() const { return opening_; }

    // The data line of the next change event (`{"parts": [...]}`), or nothing when none came
    // within `timeout`. Comments are skipped.
    std::optional<std::string> next_change(std::chrono::milliseconds timeout);

private:
    // Reads for at most `timeout`; false when nothing more came or the server closed.
    bool read_some(std::chrono::milliseconds timeout);

    int fd_ = -1;
    std::string opening_;
    std::string pending_;
};

} // namespace quillora::testing
