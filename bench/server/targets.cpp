/*
 * Scores the measured rows against fixed limits and returns one target_check per target whose rows
 * exist, so a partial run yields only the checks it can support. The latency targets compare a
 * row's p50 in microseconds to a limit. The relay target needs both "relay" and "relay-direct" and
 * compares their difference. The idle-memory target takes the highest idle RSS over all rows.
 */
#include "targets.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace bench {

std::vector<target_check> check_targets(const std::vector<measured_row>& rows) {
    std::vector<target_check> checks;
    // Linear search where the first row with the key wins; a missing key gives nullopt, and then
    // no check is added.
    const auto p50_of = [&](const std::string& key) -> std::optional<double> {
        const auto found = std::find_if(rows.begin(), rows.end(),
                                        [&](const measured_row& row) { return row.key == key; });
        return found == rows.end() ? std::nullopt : std::optional(found->result.p50_us);
    };
    const auto latency_target = [&](const std::string& key, const std::string& label,
                                    double limit_us) {
        if (const auto p50 = p50_of(key)) {
            // Microseconds shown, so that a figure at the limit reads as over or under it.
            char measured[32];
            // For example, a p50 of 2999 µs prints "2.999 ms" and passes against the 3000 µs
            // limit.
            std::snprintf(measured, sizeof measured, "%.3f ms", *p50 / 1000);
            checks.push_back(
                {label + " p50 < " + format_latency(limit_us), measured, *p50 < limit_us});
        }
    };
    latency_target("books-10k", "GET /api/books, 10,000 rows:", 3000);
    latency_target("static", "GET /page.html (5 kB):", 200);
    latency_target("empty", "GET /api/books, empty table:", 200);
    latency_target("logs-import-10k", "POST /api/logs import, 10,000 logs:", 1'000'000);
    // For example, a relay p50 of 2500 µs and a direct p50 of 1000 µs add 1500 µs, which shows as
    // 1.500 ms and passes under 2000.
    if (const auto relay = p50_of("relay"), direct = p50_of("relay-direct"); relay && direct) {
        const double added = *relay - *direct;
        char measured[64];
        std::snprintf(measured, sizeof measured, "%.3f ms (%.3f − %.3f)", added / 1000,
                      *relay / 1000, *direct / 1000);
        checks.push_back(
            {"Relay overhead: p50 added < " + format_latency(2000), measured, added < 2000});
    }
    // Starting at -1 means the check appears only if some row has an idle_rss_kib of zero or more;
    // the limit 8 * 1024 is in KiB.
    long idle = -1;
    for (const measured_row& row : rows) {
        idle = std::max(idle, row.result.idle_rss_kib);
    }
    if (idle >= 0) {
        checks.push_back(
            {"Idle RSS < 8 MiB (highest of all scenarios)", format_mib(idle), idle < 8 * 1024});
    }
    return checks;
}

} // namespace bench
