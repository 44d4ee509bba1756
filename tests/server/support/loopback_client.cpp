/*
 * Builds raw HTTP/1.1 requests for a server on the loopback address and parses the bytes that come
 * back. get and post build the request text; exchange opens a new connection, writes all of it,
 * reads until the server closes and passes the bytes to parse_reply. client_connection instead
 * keeps one socket open, so a test can send in pieces, half-close and wait for the close until a
 * deadline. Parsing assumes a head of "name: value" lines ended by CR LF.
 */
#include "loopback_client.hpp"

#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace quillora::testing {

namespace {

sockaddr_in loopback_address(unsigned short port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

std::string lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

// Binding to port 0 lets the kernel pick a port, which getsockname reads back in network byte
// order.
unsigned short free_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback_address(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

int connect_loopback(unsigned short port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback_address(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string get_request(unsigned short port, std::string_view target,
                        std::string_view extra_headers) {
    // The blank line after extra_headers ends the head. With none, the text is "GET /x
    // HTTP/1.1\r\nHost: localhost:8080\r\n\r\n".
    return "GET " + std::string(target) + " HTTP/1.1\r\nHost: localhost:" + std::to_string(port) +
           "\r\n" + std::string(extra_headers) + "\r\n";
}

std::string post_request(unsigned short port, std::string_view target, std::string_view body,
                         std::string_view extra_headers) {
    // Content-Length counts the bytes of body, so a 17-byte body gets "Content-Length: 17". The
    // body follows the blank line unchanged.
    return "POST " + std::string(target) + " HTTP/1.1\r\nHost: localhost:" + std::to_string(port) +
           "\r\nContent-Type: application/json\r\n" +
           "Content-Length: " + std::to_string(body.size()) + "\r\n" + std::string(extra_headers) +
           "\r\n" + std::string(body);
}

std::vector<std::string> http_reply::all(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& [key, value] : headers) {
        // Both names are lowered, so "content-type" finds "Content-Type". Values keep the order
        // the server sent them in.
        if (lower(key) == lower(name)) {
            values.push_back(value);
        }
    }
    return values;
}

std::string http_reply::header(const std::string& name) const {
    const auto values = all(name);
    return values.empty() ? "" : values.front();
}

http_reply parse_reply(std::string raw) {
    http_reply reply;
    reply.raw = std::move(raw);
    // An empty answer leaves answered false and status 0; that is how a connection closed without
    // a byte shows.
    if (reply.raw.empty()) {
        return reply;
    }
    reply.answered = true;
    const std::size_t header_end = reply.raw.find("\r\n\r\n");
    const std::string head = reply.raw.substr(0, header_end);
    // Without a blank line, the whole answer is taken as head and the body stays empty.
    reply.body = header_end == std::string::npos ? "" : reply.raw.substr(header_end + 4);
    std::istringstream lines(head);
    std::string line;
    std::getline(lines, line);
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    reply.status_line = line;
    // The status digits start at index 9 of a line such as "HTTP/1.1 200 OK", so substr(9, 3)
    // gives "200". A shorter line leaves status 0.
    if (line.size() >= 12) {
        reply.status = std::atoi(line.substr(9, 3).c_str());
    }
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Lines without a colon are skipped. Only spaces after the colon are dropped, so
        // "Content-Type:  text/html" keeps "text/html", and the name keeps its case.
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        reply.headers.emplace_back(line.substr(0, colon), value);
    }
    return reply;
}

void exchange(unsigned short port, std::string_view raw_request,
              const std::function<void(std::string_view piece)>& take) {
    const int fd = connect_loopback(port);
    if (fd < 0) {
        throw std::runtime_error("cannot connect to port " + std::to_string(port));
    }
    // A server that stops reading or answering ends the exchange rather than hanging it.
    const timeval timeout{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    while (!raw_request.empty()) {
        const ssize_t n = ::send(fd, raw_request.data(), raw_request.size(), MSG_NOSIGNAL);
        if (n <= 0) {
            break; // the server may close before reading everything (404 without a body read)
        }
        raw_request.remove_prefix(static_cast<std::size_t>(n));
    }
    // One buffer per thread, large enough that a big answer takes few reads.
    thread_local std::vector<char> buffer(256 * 1024);
    for (;;) {
        const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
        // Reading stops at close, error or receive timeout alike. Whatever arrived before that was
        // already handed to take.
        if (n <= 0) {
            break;
        }
        take(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    }
    ::close(fd);
}

http_reply exchange(unsigned short port, const std::string& raw_request) {
    std::string raw;
    // Pieces are joined in arrival order before parsing, so a header line split across reads is
    // whole again.
    exchange(port, raw_request, [&raw](std::string_view piece) { raw.append(piece); });
    return parse_reply(std::move(raw));
}

client_connection::client_connection(unsigned short port) : fd_(connect_loopback(port)) {
    if (fd_ < 0) {
        throw std::runtime_error("cannot connect to port " + std::to_string(port));
    }
}

client_connection::~client_connection() {
    ::close(fd_);
}

bool client_connection::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, so the loop resumes after what went. MSG_NOSIGNAL
        // turns a closed peer into a failed call instead of SIGPIPE.
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Only the writing side is shut, so the server sees end of input while its answer can still be
// read.
void client_connection::hang_up() {
    ::shutdown(fd_, SHUT_WR);
}

std::optional<http_reply> client_connection::read_until_close(std::chrono::milliseconds timeout) {
    const auto give_up = std::chrono::steady_clock::now() + timeout;
    std::string raw;
    char buffer[65536];
    for (;;) {
        // The time left is measured again each turn, so a poll cut short by a signal does not
        // stretch the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            give_up - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd ready{fd_, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            continue; // timed out (checked above) or interrupted
        }
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return parse_reply(std::move(raw)); // closed, or reset after the answer
        }
        raw.append(buffer, static_cast<std::size_t>(n));
    }
}

// Calls of `exchange` with a port variable are qualified: for such arguments std::exchange,
// found by argument-dependent lookup, would match better.
http_reply get(unsigned short port, const std::string& target, const std::string& extra_headers) {
    return testing::exchange(port, get_request(port, target, extra_headers));
}

http_reply post(unsigned short port, const std::string& target, const std::string& body,
                const std::string& extra_headers) {
    return testing::exchange(port, post_request(port, target, body, extra_headers));
}

} // namespace quillora::testing
