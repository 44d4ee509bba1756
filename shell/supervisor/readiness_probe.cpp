#include "supervisor/readiness_probe.hpp"

#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillora::shell {

namespace {

// The probe's state between attempts; each scheduled step holds it alive.
struct probe_run : std::enable_shared_from_this<probe_run> {
    connector connect;
    scheduler schedule;
    log_sink log;
    probe_outcome finished;
    probe_settings settings;
    int attempt = 0;
    std::int32_t elapsed = 0;

    void attempt_once() {
        ++attempt;
        if (connect()) {
            log("Server ready after " + std::to_string(elapsed) + "ms");
            finished(elapsed);
            return;
        }
        elapsed += static_cast<std::int32_t>(settings.pause.count());
        auto self = shared_from_this();
        schedule(settings.pause, [self] {
            if (self->attempt < self->settings.attempts) {
                self->attempt_once();
            } else {
                self->finished(std::nullopt);
            }
        });
    }
};

} // namespace

void probe_readiness(connector connect, scheduler schedule, log_sink log, probe_outcome finished,
                     probe_settings settings) {
    auto run = std::make_shared<probe_run>();
    run->connect = std::move(connect);
    run->schedule = std::move(schedule);
    run->log = std::move(log);
    run->finished = std::move(finished);
    run->settings = settings;
    run->attempt_once();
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
