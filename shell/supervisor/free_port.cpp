/*
 * Binds a socket to port 0 on loopback so the kernel picks a free port, reads that choice back
 * with getsockname, then closes the socket and returns the port in host byte order.
 */
#include "supervisor/free_port.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace quillora::shell {

unsigned short free_loopback_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool found =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    // errno is captured before close, which may change it, so the message names the failing call's
    // reason.
    const std::string reason = std::strerror(errno);
    if (fd >= 0) {
        ::close(fd);
    }
    if (!found) {
        throw std::runtime_error("cannot find a free port on 127.0.0.1: " + reason);
    }
    return ntohs(address.sin_port);
}

} // namespace quillora::shell
