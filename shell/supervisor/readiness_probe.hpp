// The readiness probe: up to 50 connection attempts to the data server, 100 ms apart. The
// elapsed count adds only the pauses, not the time the attempts took.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quillora::shell {

using connector = std::function<bool()>; // one attempt: true when a connection was made
using sleeper = std::function<void(std::chrono::milliseconds)>;
using log_sink = std::function<void(const std::string& message)>;

struct probe_settings {
    int attempts = 50;
    std::chrono::milliseconds pause{100};
};

// Returns the elapsed count when an attempt succeeded, after writing "Server ready after <n>ms";
// nullopt, with nothing written, when every attempt failed.
std::optional<std::int32_t> probe_readiness(const connector& connect, const sleeper& sleep,
                                            const log_sink& log, probe_settings settings = {});

// One attempt on 127.0.0.1:`port`: connects and closes at once, sending nothing.
bool connects_to_loopback(unsigned short port);

} // namespace quillora::shell
