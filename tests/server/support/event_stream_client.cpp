/*
 * Opens the event stream on a raw connection, keeps the answer's opening part apart, then hands
 * out change events one at a time. The constructor reads into pending_ until the opening marker
 * appears. Bytes after the marker stay in pending_, so next_change also sees events that arrived
 * together with the opening. read_some is the only reader and only appends to pending_.
 */
#include "event_stream_client.hpp"

#include "loopback_client.hpp"

#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace quillora::testing {

namespace {

// A comment line followed by the blank line that ends an event closes the opening.
constexpr std::string_view opening_end = ": connected\n\n";

} // namespace

event_stream_client::event_stream_client(unsigned short port, const std::string& host)
    : fd_(connect_loopback(port)) {
    if (fd_ < 0) {
        throw std::runtime_error("cannot connect to port " + std::to_string(port));
    }
    const std::string request = host.empty()
                                    ? get_request(port, "/api/events")
                                    : "GET /api/events HTTP/1.1\r\nHost: " + host + "\r\n\r\n";
    if (::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size())) {
        throw std::runtime_error("cannot send the request for the event stream");
    }
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::size_t end;
    while ((end = pending_.find(opening_end)) == std::string::npos &&
           std::chrono::steady_clock::now() < give_up) {
        if (!read_some(std::chrono::milliseconds(500))) {
            break; // closed: a refusal is the whole answer
        }
    }
    // With no marker, everything read counts as the opening and pending_ ends up empty. Otherwise
    // the cut falls just after the marker: a marker found at 120 gives taken 133, since the marker
    // is 13 bytes.
    const std::size_t taken = end == std::string::npos ? pending_.size() : end + opening_end.size();
    opening_ = pending_.substr(0, taken);
    pending_.erase(0, taken);
}

event_stream_client::~event_stream_client() {
    ::close(fd_);
}

bool event_stream_client::read_some(std::chrono::milliseconds timeout) {
    pollfd ready{fd_, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(timeout.count())) <= 0) {
        return false;
    }
    char buffer[4096];
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) {
        return false;
    }
    pending_.append(buffer, static_cast<std::size_t>(n));
    return true;
}

std::optional<std::string> event_stream_client::next_change(std::chrono::milliseconds timeout) {
    const auto give_up = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // A blank line ends each event, and events of other kinds are dropped. A comment followed
        // by a change in the buffer yields the change. Buffered events are used up before any new
        // read.
        for (std::size_t end; (end = pending_.find("\n\n")) != std::string::npos;) {
            const std::string event = pending_.substr(0, end);
            pending_.erase(0, end + 2);
            constexpr std::string_view change = "event: change\ndata: ";
            if (event.starts_with(change)) {
                return event.substr(change.size());
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            give_up - std::chrono::steady_clock::now());
        // The wait shrinks after each read, so the whole call stays within timeout; a closed
        // stream ends it at once.
        if (left.count() <= 0 || !read_some(left)) {
            return std::nullopt;
        }
    }
}

} // namespace quillora::testing
