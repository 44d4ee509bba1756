#include "measure.hpp"

#include "first_screen_mark.hpp"
#include "processes.hpp"
#include "screen.hpp"
#include "shell_process.hpp"

#include <algorithm>
#include <csignal>
#include <iostream>
#include <sys/wait.h>
#include <thread>

namespace quillora::bench {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

// A change of the view counts once it touches this share of the sampled pixels: a blinking
// caret, the floating logo or the pulsing status dot stay far below it, a screen or a font
// swap far above.
constexpr double large_change = 0.01;
// Each X image of the window costs the machine that runs the shell too; the first screen
// itself is timed by the page's mark, not by this.
constexpr milliseconds sample_interval{20};
// The page's mark reaches the benchmark through a log line, a little after the frame it speaks
// of may have reached the screen: a large change this long before the mark is that frame.
constexpr milliseconds mark_delay{100};

double since(clock_type::time_point start, clock_type::time_point moment) {
    return std::chrono::duration<double, std::milli>(moment - start).count();
}

} // namespace

std::optional<run_result> measure(const std::vector<std::string>& command, journal kind,
                                  const fs::path& large_journal_template,
                                  const watch_settings& options) {
    const shell::testing::temporary_folder root;
    const fs::path home = prepare_home(root.path(), kind, large_journal_template);

    const auto start = clock_type::now();
    const pid_t pid = shell::testing::start_in_home(command, home, root.path());
    std::optional<clock_type::time_point> first_paint, mark_seen;
    std::vector<clock_type::time_point> large_changes;
    std::optional<view_sample> previous;
    run_result result;
    bool ended = false;
    while (true) {
        const auto now = clock_type::now();
        if (int status = 0; ::waitpid(pid, &status, WNOHANG) == pid) {
            std::cerr << command.front() << " ended before its first screen (wait status " << status
                      << ")\n";
            ended = true;
            break;
        }
        if (!mark_seen && now - start >= options.give_up) {
            std::cerr << command.front() << ": no first screen within " << options.give_up.count()
                      << " ms\n";
            break;
        }
        if (auto sample = sample_view(pid); sample && sample->painted) {
            first_paint = first_paint.value_or(now);
            if (!previous || changed_share(*previous, *sample) >= large_change) {
                large_changes.push_back(now);
            }
            previous = std::move(sample);
        }
        if (!mark_seen) {
            if (const auto navigation = first_screen_mark(root.path())) {
                mark_seen = now;
                result.navigation_ms = *navigation;
            }
        } else if (!large_changes.empty() &&
                   now - std::max(large_changes.back(), *mark_seen) >= options.settle) {
            result.settled_ms = since(start, large_changes.back());
            break;
        } else if (now - *mark_seen >= options.settle_limit) {
            break;
        }
        std::this_thread::sleep_for(sample_interval);
    }
    const bool shown = mark_seen.has_value() && !ended;
    if (shown) {
        // Seen: the first large change of the view from just before the mark on; the mark
        // itself when the pixels showed none (the screen looked as before).
        const auto seen =
            std::find_if(large_changes.begin(), large_changes.end(),
                         [&](auto moment) { return moment >= *mark_seen - mark_delay; });
        result.first_screen_ms = since(start, seen == large_changes.end() ? *mark_seen : *seen);
        result.mark_ms = since(start, *mark_seen);
        result.first_paint_ms = first_paint ? since(start, *first_paint) : result.first_screen_ms;
        result.shell_kib = pss_kib(pid);
        for (const pid_t child : descendants_of(pid)) {
            (name_of(child) == "quillora-server" ? result.server_kib : result.web_kib) +=
                pss_kib(child);
        }
        if (options.screenshot && previous) {
            write_ppm(*previous, *options.screenshot);
        }
    }
    // Every process of the run ends before the next run starts (this process is their
    // subreaper).
    ::kill(pid, SIGTERM);
    shell::testing::wait_for_children(std::chrono::seconds(10));
    if (!shown) {
        return std::nullopt;
    }
    return result;
}

} // namespace quillora::bench
