/*
 * Reduces each view's runs to medians, prints them as a Markdown table, and then sets every later
 * view against the first one, the floor. summarise collects one field across all runs through a
 * lambda and takes its median, turning KiB into MB by dividing by 1024. print_report needs at
 * least one view, and each view needs at least one run, since it reads the first view's run count
 * and the screens' min and max. Only views marked targeted are checked against the three targets.
 */
#include "report.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace quillora::bench {

namespace {

// The first screen within this many times the floor's; PSS under 1.2 x the floor's + 10 MB;
// the large journal's navigation to first screen under 500 ms.
constexpr double screen_ratio_target = 1.25;
constexpr double memory_factor = 1.2;
constexpr double memory_allowance_mb = 10;
constexpr double navigation_target_ms = 500;

// Takes a copy so the caller's order stays as it was. For {3, 1, 2} it returns 2; for {4, 1, 3, 2}
// it returns (2 + 3) / 2 = 2.5. An empty list gives 0, which is what the settled median shows when
// no run settled.
double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Times are in ms and memory in MB; `unsettled` counts the runs that never reported a settled
// time.
struct summary {
    double screen, screen_min, screen_max, mark, navigation, paint, settled;
    int unsettled;
    double shell_mb, web_mb, server_mb, total_mb;
};

summary summarise(const std::vector<run_result>& runs) {
    const auto values = [&](const std::function<double(const run_result&)>& field) {
        std::vector<double> picked;
        for (const run_result& run : runs) {
            picked.push_back(field(run));
        }
        return picked;
    };
    const auto screens = values([](const run_result& r) { return r.first_screen_ms; });
    std::vector<double> settled;
    for (const run_result& run : runs) {
        // Runs with no settled time are left out of the median here and counted as unsettled
        // below.
        if (run.settled_ms) {
            settled.push_back(*run.settled_ms);
        }
    }
    // The member pointer picks which KiB field of each run goes into the median.
    const auto mb = [&](long run_result::*field) {
        return median(values([&](const run_result& r) { return (r.*field) / 1024.0; }));
    };
    // The braces fill the fields in the order summary declares them, so this list must follow that
    // order.
    return {median(screens),
            *std::min_element(screens.begin(), screens.end()),
            *std::max_element(screens.begin(), screens.end()),
            median(values([](const run_result& r) { return r.mark_ms; })),
            median(values([](const run_result& r) { return r.navigation_ms; })),
            median(values([](const run_result& r) { return r.first_paint_ms; })),
            median(settled),
            static_cast<int>(runs.size() - settled.size()),
            mb(&run_result::shell_kib),
            mb(&run_result::web_kib),
            mb(&run_result::server_kib),
            median(values([](const run_result& r) { return r.total_kib() / 1024.0; }))};
}

} // namespace

void print_report(const std::vector<view_runs>& views, const std::string& load) {
    std::printf("\nCold start under Xvfb, %zu runs each, interleaved; medians; %s\n\n",
                views.front().runs.size(), load.c_str());
    std::printf("| view | first screen | min-max | mark | navigation | paint | settled | shell | "
                "web | server | PSS |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    std::vector<summary> summaries;
    for (const view_runs& view : views) {
        const summary s = summarise(view.runs);
        summaries.push_back(s);
        char settled[32];
        // Three unsettled runs with a 840 ms median print "840 (3 not)"; with none, just "840".
        std::snprintf(settled, sizeof settled, s.unsettled > 0 ? "%.0f (%d not)" : "%.0f",
                      s.settled, s.unsettled);
        std::printf("| %s | %.0f | %.0f-%.0f | %.0f | %.0f | %.0f | %s | %.1f | %.1f | %.1f | "
                    "%.1f |\n",
                    view.name.c_str(), s.screen, s.screen_min, s.screen_max, s.mark, s.navigation,
                    s.paint, settled, s.shell_mb, s.web_mb, s.server_mb, s.total_mb);
    }
    const summary& floor = summaries.front();
    // A floor total of 100 MB gives a limit of 1.2 × 100 + 10 = 130 MB.
    const double memory_limit = memory_factor * floor.total_mb + memory_allowance_mb;
    std::printf("\nTimes in ms from launch (navigation: from the page's navigation start), "
                "memory in MB.\n");
    // Starts at 1: the floor is not compared with itself.
    for (std::size_t i = 1; i < views.size(); ++i) {
        const summary& s = summaries[i];
        // A 600 ms first screen against a 500 ms floor gives 1.20, which meets the 1.25 target.
        const double ratio = s.screen / floor.screen;
        // Views that are not targeted print only their ratio and memory, with no met or missed
        // verdict.
        if (!views[i].targeted) {
            std::printf("%s: first screen %.2fx the floor; PSS %.1f MB\n", views[i].name.c_str(),
                        ratio, s.total_mb);
            continue;
        }
        std::printf("%s: first screen %.2fx the floor (target %.2fx: %s); PSS %.1f MB (target "
                    "%.1f MB: %s); navigation to first screen %.0f ms (target %.0f ms: %s)\n",
                    views[i].name.c_str(), ratio, screen_ratio_target,
                    ratio <= screen_ratio_target ? "met" : "MISSED", s.total_mb, memory_limit,
                    s.total_mb <= memory_limit ? "met" : "MISSED", s.navigation,
                    navigation_target_ms, s.navigation <= navigation_target_ms ? "met" : "MISSED");
    }
}

} // namespace quillora::bench
