// The readiness probe: up to 50 connection attempts to the data server, 100 ms apart, each
// pause left to a scheduler so the event loop keeps running between attempts. The elapsed
// count adds only the pauses, not the time the attempts took.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quillora::shell {

using connector = std::function<bool()>; // one attempt: true when a connection was made
// Runs `next` once `pause` has passed, without holding the caller.
using scheduler = std::function<void(std::chrono::milliseconds pause, std::function<void()> next)>;
using log_sink = std::function<void(const std::string& message)>;
// The elapsed count when an attempt succeeded; nullopt when every attempt failed.
using probe_outcome = std::function<void(std::optional<std::int32_t> elapsed)>;

struct probe_settings {
    int attempts = 50;
    std::chrono::milliseconds pause{100};
};

// Makes the first attempt at once and each further one after a pause from `schedule`; ends by
// calling `finished`, after writing "Server ready after <n>ms" when an attempt succeeded (nothing
// is written when every attempt failed).
void probe_readiness(connector connect, scheduler schedule, log_sink log, probe_outcome finished,
                     probe_settings settings = {});

// One attempt on 127.0.0.1:`port`: connects and closes at once, sending nothing. A loopback
// connection is accepted or refused by the kernel at once, so the attempt never waits.
bool connects_to_loopback(unsigned short port);

} // namespace quillora::shell
