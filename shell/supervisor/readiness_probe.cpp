/*
 * Runs the probe as a shared probe_run that the attempt callback and each scheduled step keep
 * alive through shared_from_this; once probe_readiness returns, only those hold it. Each answer
 * either ends the run through finished or, when nothing listens, adds the pause to elapsed and
 * schedules the next attempt, giving up once attempt_count reaches settings.attempts.
 * classify_ready_answer decides ours or not_ours from the readiness route's status and JSON body.
 */
#include "supervisor/readiness_probe.hpp"

#include <memory>
#include <nlohmann/json.hpp>

namespace quillora::shell {

namespace {

// The probe's state between attempts; each scheduled step and pending attempt holds it alive.
struct probe_run : std::enable_shared_from_this<probe_run> {
    attempt try_once;
    scheduler schedule;
    log_sink log;
    probe_outcome finished;
    probe_settings settings;
    int attempt_count = 0;
    std::int32_t elapsed = 0;

    void attempt_once() {
        ++attempt_count;
        try_once([self = shared_from_this()](probe_answer answer) { self->on_answer(answer); });
    }

    void on_answer(probe_answer answer) {
        switch (answer) {
        case probe_answer::ours:
            log("Server ready after " + std::to_string(elapsed) + "ms");
            finished({probe_end::ready, elapsed});
            return;
        case probe_answer::not_ours:
            finished({probe_end::foreign, elapsed});
            return;
        case probe_answer::nothing_listening:
            break;
        }
        // Elapsed grows before the pause: with the defaults, a server that answers on the third
        // attempt reports 200ms.
        elapsed += static_cast<std::int32_t>(settings.pause.count());
        schedule(settings.pause, [self = shared_from_this()] {
            // With 50 attempts, the 50th nothing_listening answer leads here to gave_up with an
            // elapsed of 5000.
            if (self->attempt_count < self->settings.attempts) {
                self->attempt_once();
            } else {
                self->finished({probe_end::gave_up, self->elapsed});
            }
        });
    }
};

} // namespace

void probe_readiness(attempt try_once, scheduler schedule, log_sink log, probe_outcome finished,
                     probe_settings settings) {
    auto run = std::make_shared<probe_run>();
    run->try_once = std::move(try_once);
    run->schedule = std::move(schedule);
    run->log = std::move(log);
    run->finished = std::move(finished);
    run->settings = settings;
    run->attempt_once();
}

probe_answer classify_ready_answer(unsigned status, std::string_view body,
                                   std::string_view secret) {
    if (status != 200 || secret.empty()) {
        return probe_answer::not_ours;
    }
    // The non-throwing parse: malformed JSON yields a discarded value, which is not an object.
    const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    if (!answer.is_object()) {
        return probe_answer::not_ours;
    }
    const auto given = answer.find("secret");
    return given != answer.end() && given->is_string() && given->get<std::string>() == secret
               ? probe_answer::ours
               : probe_answer::not_ours;
}

} // namespace quillora::shell
