#include "http_client.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <stdexcept>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace bench {

namespace {

class socket_handle {
public:
    socket_handle() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        if (fd_ < 0) {
            fail("socket");
        }
    }
    socket_handle(const socket_handle&) = delete;
    socket_handle& operator=(const socket_handle&) = delete;
    ~socket_handle() { ::close(fd_); }
    int fd() const { return fd_; }

    [[noreturn]] static void fail(const char* what) {
        throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
    }

private:
    int fd_;
};

constexpr std::size_t max_head_bytes = 64 * 1024;

} // namespace

reply exchange(unsigned short port, std::string_view request, bool keep_body) {
    socket_handle socket;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        socket_handle::fail("connect");
    }
    // A server that stops answering must fail the run, not hang it.
    const timeval timeout{30, 0};
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);

    while (!request.empty()) {
        const ssize_t sent = ::send(socket.fd(), request.data(), request.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) {
                continue;
            }
            socket_handle::fail("send");
        }
        request.remove_prefix(static_cast<std::size_t>(sent));
    }

    // One buffer per thread: large answers are counted, not copied, unless asked for.
    thread_local std::vector<char> buffer(256 * 1024);
    reply answer;
    bool in_head = true;
    for (;;) {
        const ssize_t got = ::recv(socket.fd(), buffer.data(), buffer.size(), 0);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            socket_handle::fail("recv");
        }
        const std::string_view chunk(buffer.data(), static_cast<std::size_t>(got));
        if (!in_head) {
            answer.body_bytes += chunk.size();
            if (keep_body) {
                answer.body.append(chunk);
            }
            continue;
        }
        answer.head.append(chunk);
        const std::size_t end = answer.head.find("\r\n\r\n");
        if (end == std::string::npos) {
            if (answer.head.size() > max_head_bytes) {
                throw std::runtime_error("answer header is too long");
            }
            continue;
        }
        in_head = false;
        answer.body_bytes = answer.head.size() - end - 4;
        if (keep_body) {
            answer.body.assign(answer.head, end + 4);
        }
        answer.head.resize(end + 2);
    }
    if (!in_head && answer.head.starts_with("HTTP/1.") && answer.head.size() >= 12) {
        answer.status = std::atoi(answer.head.c_str() + 9);
    }
    return answer;
}

std::string get_request(unsigned short port, std::string_view target) {
    return "GET " + std::string(target) + " HTTP/1.1\r\nHost: localhost:" + std::to_string(port) +
           "\r\n\r\n";
}

std::string post_request(unsigned short port, std::string_view target, std::string_view body,
                         std::string_view extra_headers) {
    return "POST " + std::string(target) + " HTTP/1.1\r\nHost: localhost:" + std::to_string(port) +
           "\r\nContent-Type: application/json\r\n" + std::string(extra_headers) +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

std::string header_value(std::string_view head, std::string_view name) {
    std::size_t line = head.find("\r\n");
    while (line != std::string_view::npos && line + 2 < head.size()) {
        const std::size_t start = line + 2;
        const std::size_t end = head.find("\r\n", start);
        const std::string_view field = head.substr(start, end - start);
        const std::size_t colon = field.find(':');
        if (colon == name.size() && ::strncasecmp(field.data(), name.data(), name.size()) == 0) {
            std::string_view value = field.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') {
                value.remove_prefix(1);
            }
            return std::string(value);
        }
        line = end;
    }
    return {};
}

} // namespace bench
