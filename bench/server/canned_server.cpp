#include "canned_server.hpp"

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

namespace bench {

namespace {

sockaddr_in loopback(unsigned short port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool send_all(int fd, std::string_view bytes) {
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
}

std::string json_answer(std::string_view status_line, std::string_view body) {
    return std::string(status_line) +
           "\r\nServer: stand-in\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + std::string(body);
}

// What a wrong request gets: the error shape of a real provider, so that the relay passes
// its message on and the benchmark's check shows it.
const std::string refusal = json_answer(
    "HTTP/1.1 400 Bad Request",
    R"({"error":{"status":"INVALID_ARGUMENT","message":"not the request the benchmark expects"}})");

void answer_one(int fd, std::string_view answer, const canned_server::head_check& accepts) {
    char buffer[4096];
    std::string request;
    std::size_t head_end;
    while ((head_end = request.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return;
        }
        request.append(buffer, static_cast<std::size_t>(got));
    }
    const std::string_view head(request.data(), head_end + 2);
    // A client that waits for permission to send its body would otherwise stall until it gives up.
    if (::strcasecmp(header_value(head, "Expect").c_str(), "100-continue") == 0 &&
        !send_all(fd, "HTTP/1.1 100 Continue\r\n\r\n")) {
        return;
    }
    // The answer comes after the whole request, as a real provider's does.
    const std::size_t total =
        head_end + 4 + std::strtoul(header_value(head, "Content-Length").c_str(), nullptr, 10);
    while (request.size() < total) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return;
        }
        request.append(buffer, static_cast<std::size_t>(got));
    }
    if (!send_all(fd, accepts && !accepts(head) ? std::string_view(refusal) : answer)) {
        return;
    }
    ::shutdown(fd, SHUT_WR);
    while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
    }
}

} // namespace

std::string gemini_answer() {
    return json_answer("HTTP/1.1 200 OK", gemini_body);
}

canned_server::canned_server(std::string answer, unsigned threads, head_check accepts)
    : answer_(std::move(answer)), accepts_(std::move(accepts)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (listener_ < 0 ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, SOMAXCONN) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error(std::string("canned server: ") + std::strerror(errno));
    }
    port_ = ntohs(address.sin_port);
    for (unsigned i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { serve(); });
    }
}

canned_server::~canned_server() {
    stopping_ = true;
    // One connection of our own per thread wakes each blocked accept; a woken thread takes
    // no other connection.
    const sockaddr_in address = loopback(port_);
    for (std::size_t i = 0; i < threads_.size(); ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ::close(fd);
    }
    for (std::thread& thread : threads_) {
        thread.join();
    }
    ::close(listener_);
}

void canned_server::serve() {
    while (!stopping_) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        if (!stopping_) {
            answer_one(fd, answer_, accepts_);
        }
        ::close(fd);
    }
}

} // namespace bench
