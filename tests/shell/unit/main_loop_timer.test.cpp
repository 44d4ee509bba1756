// The main loop timer runs one pending callback after its pause, never a cancelled or replaced
// one, and lets a callback schedule the next (as the probe does).
#include "supervisor/main_loop_timer.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace quillora::shell {
namespace {

using std::chrono::milliseconds;

// Runs the default main context for `span`.
void run_main_loop_for(milliseconds span) {
    const gint64 until = g_get_monotonic_time() + span.count() * 1000;
    while (g_get_monotonic_time() < until) {
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(1000);
    }
}

TEST(MainLoopTimer, RunsOnlyTheLastCallbackScheduledAndNoneOnceCancelled) {
    std::string ran;
    main_loop_timer timer;
    timer.after(milliseconds(5), [&] { ran += "replaced "; });
    timer.after(milliseconds(5), [&] { ran += "last "; });
    EXPECT_TRUE(timer.pending());
    run_main_loop_for(milliseconds(50));
    EXPECT_EQ(ran, "last ");
    EXPECT_FALSE(timer.pending());

    timer.after(milliseconds(5), [&] { ran += "cancelled "; });
    timer.cancel();
    run_main_loop_for(milliseconds(50));
    EXPECT_EQ(ran, "last ");

    {
        main_loop_timer gone;
        gone.after(milliseconds(5), [&] { ran += "outlived "; });
    }
    run_main_loop_for(milliseconds(50));
    EXPECT_EQ(ran, "last ");
}

TEST(MainLoopTimer, ACallbackMayScheduleTheNext) {
    int steps = 0;
    main_loop_timer timer;
    std::function<void()> step = [&] {
        if (++steps < 3) {
            timer.after(milliseconds(1), step);
        }
    };
    timer.after(milliseconds(1), step);
    run_main_loop_for(milliseconds(100));
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(timer.pending());
}

} // namespace
} // namespace quillora::shell
