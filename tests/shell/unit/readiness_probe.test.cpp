// The readiness probe with stand-in attempts and scheduler: the attempts, the pauses and the
// elapsed count it reports, that it waits on the scheduler between attempts, that only our
// server's answer counts; and what an answer of the readiness route proves.
#include "supervisor/readiness_probe.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace quillora::shell {
namespace {

using std::chrono::milliseconds;

struct probe_run {
    bool finished = false;
    std::optional<probe_result> result;
    int attempts = 0;
    std::vector<milliseconds> pauses;
    std::vector<std::string> records;
    std::function<void()> next; // the step the scheduler holds
};

// Starts the probe; nothing listens until attempt `answer_at` (never when 0), which gets
// `answer`. The probe goes on only when the returned run's `next` is called.
void start_probe(probe_run& run, int answer_at, probe_answer answer = probe_answer::ours) {
    probe_readiness(
        [&run, answer_at, answer](std::function<void(probe_answer)> answered) {
            answered(++run.attempts == answer_at ? answer : probe_answer::nothing_listening);
        },
        [&run](milliseconds pause, std::function<void()> next) {
            run.pauses.push_back(pause);
            run.next = std::move(next);
        },
        [&run](const std::string& record) { run.records.push_back(record); },
        [&run](probe_result result) {
            run.finished = true;
            run.result = result;
        });
}

// The whole probe, each pause ended at once.
probe_run run_probe(int answer_at, probe_answer answer = probe_answer::ours) {
    probe_run run;
    start_probe(run, answer_at, answer);
    while (!run.finished) {
        std::exchange(run.next, nullptr)();
    }
    return run;
}

TEST(ReadinessProbe, CountsOnlyThePausesBeforeTheSuccessfulAttempt) {
    const struct {
        int ready_at;
        std::int32_t elapsed;
    } cases[] = {{1, 0}, {2, 100}, {4, 300}, {50, 4900}};
    for (const auto& [ready_at, elapsed] : cases) {
        const probe_run run = run_probe(ready_at);
        ASSERT_TRUE(run.result);
        EXPECT_EQ(run.result->end, probe_end::ready);
        EXPECT_EQ(run.result->elapsed, elapsed);
        EXPECT_EQ(run.attempts, ready_at);
        EXPECT_EQ(run.pauses, std::vector<milliseconds>(ready_at - 1, milliseconds(100)));
        EXPECT_EQ(run.records,
                  std::vector<std::string>{"Server ready after " + std::to_string(elapsed) + "ms"});
    }
}

TEST(ReadinessProbe, GivesUpSilentlyAfterFiftyAttemptsAndTheirPauses) {
    const probe_run run = run_probe(0);
    ASSERT_TRUE(run.result);
    EXPECT_EQ(run.result->end, probe_end::gave_up);
    EXPECT_EQ(run.attempts, 50);
    EXPECT_EQ(run.pauses.size(), 50u);
    EXPECT_TRUE(run.records.empty());
}

TEST(ReadinessProbe, MakesNoAttemptUntilThePauseHasEnded) {
    probe_run run;
    start_probe(run, 2);
    EXPECT_EQ(run.attempts, 1);
    EXPECT_FALSE(run.finished);
    ASSERT_TRUE(run.next);
    std::exchange(run.next, nullptr)();
    EXPECT_EQ(run.attempts, 2);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.result->elapsed, 100);
    EXPECT_FALSE(run.next);
}

TEST(ReadinessProbe, AnotherServersAnswerEndsItAtOnceAndIsNeverReady) {
    const probe_run run = run_probe(3, probe_answer::not_ours);
    ASSERT_TRUE(run.result);
    EXPECT_EQ(run.result->end, probe_end::foreign);
    EXPECT_EQ(run.attempts, 3);
    EXPECT_EQ(run.pauses.size(), 2u);
    EXPECT_TRUE(run.records.empty());
}

TEST(ReadinessProbe, OnlyOurSecretOnTheReadinessRouteProvesTheServer) {
    const std::string secret = "5e3c2a";
    const struct {
        unsigned status;
        std::string body;
        probe_answer expected;
    } cases[] = {
        {200, R"({"ready": true, "secret": "5e3c2a"})", probe_answer::ours},
        {200, R"({"secret":"5e3c2a","ready":true,"more":[1]})", probe_answer::ours},
        {200, R"({"ready": true, "secret": "0000"})", probe_answer::not_ours},
        {200, R"({"ready": true})", probe_answer::not_ours}, // a server started without one
        {200, R"({"ready": true, "secret": 5})", probe_answer::not_ours},
        {200, R"(["5e3c2a"])", probe_answer::not_ours},
        {200, "<!DOCTYPE html><p>5e3c2a</p>", probe_answer::not_ours},
        {200, "", probe_answer::not_ours},
        {404, R"({"ready": true, "secret": "5e3c2a"})", probe_answer::not_ours},
        {302, "", probe_answer::not_ours},
    };
    for (const auto& [status, body, expected] : cases) {
        EXPECT_EQ(classify_ready_answer(status, body, secret), expected) << status << " " << body;
    }
    // Without a secret of our own, nothing proves itself.
    EXPECT_EQ(classify_ready_answer(200, R"({"ready": true, "secret": ""})", ""),
              probe_answer::not_ours);
}

} // namespace
} // namespace quillora::shell
