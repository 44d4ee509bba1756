// The readiness probe: up to 50 attempts to reach the data server, 100 ms apart, each pause
// left to a scheduler and each attempt answering later, so the event loop keeps running. It
// succeeds only when the answering server proves it is the one this launch started; any other
// answer ends it at once. The elapsed count adds only the pauses, not the time the attempts
// took.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quillora::shell {

enum class probe_answer {
    nothing_listening, // the connection was refused: no server on the port yet
    not_ours,          // something answered, or accepted and stayed silent, without our secret
    ours,              // the readiness route answered with this launch's secret
};

// One attempt: calls `answered` once, later, unless it was cancelled.
using attempt = std::function<void(std::function<void(probe_answer)> answered)>;
// Runs `next` once `pause` has passed, without holding the caller.
using scheduler = std::function<void(std::chrono::milliseconds pause, std::function<void()> next)>;
using log_sink = std::function<void(const std::string& message)>;

enum class probe_end { ready, foreign, gave_up };
struct probe_result {
    probe_end end;
    std::int32_t elapsed; // the pauses before the last attempt
};
using probe_outcome = std::function<void(probe_result)>;

struct probe_settings {
    int attempts = 50;
    std::chrono::milliseconds pause{100};
};

// Makes the first attempt at once and each further one after a pause from `schedule`, while
// nothing listens; ends by calling `finished`, after writing "Server ready after <n>ms" when our
// server answered.
void probe_readiness(attempt try_once, scheduler schedule, log_sink log, probe_outcome finished,
                     probe_settings settings = {});

// What an answer of the readiness route says: ours only for status 200 and a JSON object whose
// "secret" is `secret`.
probe_answer classify_ready_answer(unsigned status, std::string_view body, std::string_view secret);

} // namespace quillora::shell
