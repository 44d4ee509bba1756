/*
 * Counts unexpected ends within a sliding span and refuses a restart once they outnumber the
 * allowed restarts.
 */
#include "supervisor/restart_budget.hpp"

namespace quillora::shell {

std::optional<int> restart_budget::take(clock::time_point now) {
    // An end exactly one span old is dropped too, because the test is >=.
    while (!ends_.empty() && now - ends_.front() >= span_) {
        ends_.pop_front();
    }
    ends_.push_back(now);
    const int ends = recent_ends();
    // With 3 restarts, a fourth end within the span gives 4 > 3 and nullopt; it stays counted, so
    // later ends within the span are refused as well.
    if (ends > restarts_) {
        return std::nullopt;
    }
    return ends;
}

} // namespace quillora::shell
