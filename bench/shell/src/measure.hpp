// One cold start: a command launched in a fresh HOME, watched until its first screen is shown
// and the window has settled, then its memory read.
#pragma once

#include "journal.hpp"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillora::bench {

struct watch_settings {
    std::chrono::milliseconds settle{500};    // no large change for this long: settled
    std::chrono::milliseconds give_up{30000}; // no first screen by then: the run failed
    // After the first screen, how long the pixels may keep changing before the run ends
    // without a settled time.
    std::chrono::milliseconds settle_limit{5000};
    std::optional<std::filesystem::path> screenshot; // where to write the settled screen
};

struct run_result {
    double first_screen_ms = 0;       // launch until the window showed the screen the page marked
    double mark_ms = 0;               // launch until the page's mark reached the benchmark
    double navigation_ms = 0;         // the page's own time from navigation start to the mark
    double first_paint_ms = 0;        // the page's first pixels
    std::optional<double> settled_ms; // the last large change before the window stayed still
    long shell_kib = 0, web_kib = 0, server_kib = 0;
    long total_kib() const { return shell_kib + web_kib + server_kib; }
};

// Runs `command` in a fresh HOME holding `kind`'s journal; nullopt (with the reason on
// standard error) when it ended or showed no first screen in time.
std::optional<run_result> measure(const std::vector<std::string>& command, journal kind,
                                  const std::filesystem::path& large_journal_template,
                                  const watch_settings& options);

} // namespace quillora::bench
