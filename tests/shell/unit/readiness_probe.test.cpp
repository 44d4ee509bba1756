// The readiness probe with a stand-in connector and scheduler: the attempts, the pauses and the
// elapsed count it reports, and that it waits on the scheduler between attempts.
#include "supervisor/readiness_probe.hpp"

#include "test_files.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace quillora::shell {
namespace {

using std::chrono::milliseconds;

struct probe_run {
    bool finished = false;
    std::optional<std::int32_t> elapsed;
    int attempts = 0;
    std::vector<milliseconds> pauses;
    std::vector<std::string> records;
    std::function<void()> next; // the step the scheduler holds
};

// Starts the probe; connections succeed from attempt `ready_at` on (never when 0). The probe
// goes on only when the returned run's `next` is called.
void start_probe(probe_run& run, int ready_at) {
    probe_readiness([&run, ready_at] { return ++run.attempts == ready_at; },
                    [&run](milliseconds pause, std::function<void()> next) {
                        run.pauses.push_back(pause);
                        run.next = std::move(next);
                    },
                    [&run](const std::string& record) { run.records.push_back(record); },
                    [&run](std::optional<std::int32_t> elapsed) {
                        run.finished = true;
                        run.elapsed = elapsed;
                    });
}

// The whole probe, each pause ended at once.
probe_run run_probe(int ready_at) {
    probe_run run;
    start_probe(run, ready_at);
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
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.elapsed, elapsed);
        EXPECT_EQ(run.attempts, ready_at);
        EXPECT_EQ(run.pauses, std::vector<milliseconds>(ready_at - 1, milliseconds(100)));
        EXPECT_EQ(run.records,
                  std::vector<std::string>{"Server ready after " + std::to_string(elapsed) + "ms"});
    }
}

TEST(ReadinessProbe, GivesUpSilentlyAfterFiftyAttemptsAndTheirPauses) {
    const probe_run run = run_probe(0);
    EXPECT_EQ(run.elapsed, std::nullopt);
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
    EXPECT_EQ(run.elapsed, 100);
    EXPECT_FALSE(run.next);
}

TEST(ReadinessProbe, ConnectsToALoopbackListenerOnly) {
    const unsigned short port = testing::free_port();
    EXPECT_FALSE(connects_to_loopback(port));
    const testing::loopback_listener listener(port);
    EXPECT_TRUE(connects_to_loopback(port));
}

} // namespace
} // namespace quillora::shell
