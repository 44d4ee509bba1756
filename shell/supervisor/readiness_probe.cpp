#include "supervisor/readiness_probe.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillora::shell {

std::optional<std::int32_t> probe_readiness(const connector& connect, const sleeper& sleep,
                                            const log_sink& log, probe_settings settings) {
    std::int32_t elapsed = 0;
    for (int attempt = 1; attempt <= settings.attempts; ++attempt) {
        if (connect()) {
            log("Server ready after " + std::to_string(elapsed) + "ms");
            return elapsed;
        }
        elapsed += static_cast<std::int32_t>(settings.pause.count());
        sleep(settings.pause);
    }
    return std::nullopt;
}

bool connects_to_loopback(unsigned short port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

} // namespace quillora::shell
