// How often the data server is started again after ending on its own: a few times within a
// span of minutes, so a server that keeps dying is not restarted for ever.
#pragma once

#include <chrono>
#include <deque>
#include <optional>

namespace quillora::shell {

class restart_budget {
public:
    using clock = std::chrono::steady_clock;

    explicit restart_budget(int restarts = 3, clock::duration span = std::chrono::minutes(5))
        : restarts_(restarts), span_(span) {}

    // Counts an unexpected end at `now`: the restart's number within the span (1 for the
    // first) when one more is allowed, nullopt when the budget is spent.
    std::optional<int> take(clock::time_point now);

    // The ends counted within the span at the last take.
    int recent_ends() const { return static_cast<int>(ends_.size()); }
    int restarts() const { return restarts_; }
    clock::duration span() const { return span_; }

private:
    int restarts_;
    clock::duration span_;
    std::deque<clock::time_point> ends_;
};

} // namespace quillora::shell
