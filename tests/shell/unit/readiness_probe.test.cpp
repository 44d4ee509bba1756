// The readiness probe with a stand-in connector and sleeper: the attempts, the pauses and the
// elapsed count it reports.
#include "supervisor/readiness_probe.hpp"

#include "test_files.hpp"

#include <gtest/gtest.h>

namespace quillora::shell {
namespace {

using std::chrono::milliseconds;

struct probe_run {
    std::optional<std::int32_t> elapsed;
    int attempts = 0;
    std::vector<milliseconds> pauses;
    std::vector<std::string> records;
};

// Connections succeed from attempt `ready_at` on (never when 0).
probe_run run_probe(int ready_at) {
    probe_run run;
    run.elapsed =
        probe_readiness([&] { return ++run.attempts == ready_at; },
                        [&](milliseconds pause) { run.pauses.push_back(pause); },
                        [&](const std::string& record) { run.records.push_back(record); });
    return run;
}

TEST(ReadinessProbe, CountsOnlyThePausesBeforeTheSuccessfulAttempt) {
    const struct {
        int ready_at;
        std::int32_t elapsed;
    } cases[] = {{1, 0}, {2, 100}, {4, 300}, {50, 4900}};
    for (const auto& [ready_at, elapsed] : cases) {
        const probe_run run = run_probe(ready_at);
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

TEST(ReadinessProbe, ConnectsToALoopbackListenerOnly) {
    const unsigned short port = testing::free_port();
    EXPECT_FALSE(connects_to_loopback(port));
    const testing::loopback_listener listener(port);
    EXPECT_TRUE(connects_to_loopback(port));
}

} // namespace
} // namespace quillora::shell
