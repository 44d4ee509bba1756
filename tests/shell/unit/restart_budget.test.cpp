// The restart budget: three restarts within five minutes, ends older than that forgotten.
#include "supervisor/restart_budget.hpp"

#include <gtest/gtest.h>

namespace quillora::shell {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;

TEST(RestartBudget, AllowsThreeRestartsWithinFiveMinutesThenRefuses) {
    restart_budget budget;
    const restart_budget::clock::time_point start{};
    // Each row: seconds after the start of an end, and the restart it is granted (0: none).
    const struct {
        int at;
        int restart;
    } ends[] = {
        {0, 1},   {10, 2}, {20, 3}, {30, 0}, // the fourth within the span is refused
        {310, 3},                            // the ends at 0 and 10 s have left the span
        {315, 0},                            // 20, 30, 310 and this one: four again
        {700, 1},                            // a quiet span: a new budget
    };
    for (const auto& [at, restart] : ends) {
        const std::optional<int> granted = budget.take(start + seconds(at));
        EXPECT_EQ(granted.value_or(0), restart) << "end at " << at << " s";
    }
    EXPECT_EQ(budget.recent_ends(), 1);
}

TEST(RestartBudget, SaysHowManyEndsItCountedWhenSpent) {
    restart_budget budget(1, minutes(2));
    const restart_budget::clock::time_point start{};
    EXPECT_EQ(budget.take(start), 1);
    EXPECT_EQ(budget.take(start + seconds(119)), std::nullopt);
    EXPECT_EQ(budget.recent_ends(), 2);
    EXPECT_EQ(budget.span(), minutes(2));
}

} // namespace
} // namespace quillora::shell
