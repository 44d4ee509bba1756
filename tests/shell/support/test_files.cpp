/*
 * Supports shell tests with two helpers and a stub server: polling a file that another process
 * writes until some text shows up, holding a loopback port with a bare listening socket, and
 * standing up a stranger's web server on a background thread. The web server owns a listener and a
 * thread. The thread accepts one connection at a time, records the request's first line under the
 * mutex and sends the same fixed page back. The destructor raises `stopping_`, which the thread
 * notices within one 50 ms poll, and then joins it.
 */
#include "test_files.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace quillora::shell::testing {

// A file that can't be opened gives an empty string, so a poller simply treats it as not yet
// holding the text; binary mode keeps the bytes as written.
std::string read_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Rereads the whole file every 20 ms and checks for the text before checking the clock, so text
// that is already there is found even with a zero timeout.
bool wait_for_text(const std::filesystem::path& file, const std::string& text,
                   std::chrono::seconds timeout) {
    const auto give_up = std::chrono::steady_clock::now() + timeout;
    while (read_text(file).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > give_up) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

loopback_listener::loopback_listener(unsigned short port, loopback address)
    : fd_(::socket(address == loopback::v4 ? AF_INET : AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    v4.sin_port = htons(port);
    v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(port);
    v6.sin6_addr = in6addr_loopback;
    const int bound = address == loopback::v4
                          ? ::bind(fd_, reinterpret_cast<sockaddr*>(&v4), sizeof v4)
                          : ::bind(fd_, reinterpret_cast<sockaddr*>(&v6), sizeof v6);
    // With a backlog of 16, the kernel completes clients' connections without any accept, so
    // connecting succeeds while nothing is ever answered. A failed socket() leaves -1 here, which
    // bind rejects, so that case throws too.
    if (bound != 0 || ::listen(fd_, 16) != 0) {
        // errno is read before close, which could overwrite it.
        const std::string reason = std::strerror(errno);
        ::close(fd_);
        throw std::runtime_error("cannot listen on port " + std::to_string(port) + ": " + reason);
    }
}

loopback_listener::~loopback_listener() {
    ::close(fd_);
}

foreign_web_server::foreign_web_server(unsigned short port, loopback address)
    : listener_(port, address), thread_([this] { serve(); }) {}

foreign_web_server::~foreign_web_server() {
    stopping_ = true;
    thread_.join();
}

std::vector<std::string> foreign_web_server::request_lines() const {
    const std::lock_guard guard(lock_);
    return request_lines_;
}

// One connection at a time: read the request's head, answer, close.
void foreign_web_server::serve() {
    // The answer is built once. Its Content-Length matches the page, and "Connection: close" tells
    // the client that each socket carries a single reply.
    const std::string page = "<!DOCTYPE html><title>Another program</title><p>Not Quillora</p>";
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                               std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page;
    while (!stopping_) {
        pollfd waiting{listener_.descriptor(), POLLIN, 0};
        // The 50 ms timeout brings the loop back to `stopping_` regularly; timeouts and poll
        // errors just go round again.
        if (::poll(&waiting, 1, 50) <= 0) {
            continue;
        }
        const int connection = ::accept4(listener_.descriptor(), nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            continue;
        }
        std::string request;
        char buffer[4096];
        ssize_t got = 0;
        // Reads only until the blank line that ends the headers, or until the peer stops sending;
        // any body is ignored.
        while (request.find("\r\n\r\n") == std::string::npos &&
               (got = ::recv(connection, buffer, sizeof buffer, 0)) > 0) {
            request.append(buffer, static_cast<std::size_t>(got));
        }
        {
            const std::lock_guard guard(lock_);
            // Keeps the request line, e.g. "GET / HTTP/1.1". A head with no CRLF is kept whole,
            // and a peer that sent nothing leaves an empty entry.
            request_lines_.push_back(request.substr(0, request.find("\r\n")));
        }
        ::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
        ::close(connection);
    }
}

} // namespace quillora::shell::testing
