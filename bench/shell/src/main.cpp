// Cold start of the desktop shell under Xvfb, as a user sees it: the time from launching
// `quillora` until the window shows the page's first screen, and the PSS of the shell, its
// web-view processes and the data server once the window has settled; next to the floor, the
// same window and web view showing a blank page. Run it through bench/shell/run.sh.
//
// Four views, run after one another in every round so that all see the same state of the
// machine: the floor (blank_view), Quillora's start procedure on the floor's blank page (what
// the shell and data server cost before the page does anything), a new user (the page opens on
// onboarding) and a journal of 5,000 books and 2,000 films with their logs (the page opens on
// the journal). With --static-onboarding, a fifth: the start procedure on a page folder whose
// index.html already holds the onboarding screen, with the page's style sheet and faces and no
// script (bench/shell/static/write_static_onboarding.mjs writes it): the page's look alone.
//
// The first screen is the page's own mark: once the frame that paints its first real screen
// has been drawn, the page posts its time from navigation start to the web view, whose shell
// logs "First screen shown N ms after navigation start"; the benchmark times the line's
// arrival from launch (the mark) and reports N. The blank page posts the same. A look at the
// pixels (every 20 ms) gives the first paint, the first screen as seen (the first change of at
// least 1% of the view from just before the mark on) and the settled time (the last such
// change before the view stays below it for 500 ms), so a caret or a looping animation cannot
// hold it. Under Xvfb the composited page is not in the pixels X hands out; see
// bench/README.md.
//
// Each run has a HOME of its own, but the graphics driver's shader cache is kept between runs
// and filled by one unrecorded round first, as on a computer that has shown the window before:
// with software GL a cold cache costs the page far more than the blank page (see
// bench/README.md). --shader-cache fresh gives every run an empty one instead, as at the very
// first launch.
//
// Options: --runs N (default 7), --build DIR (the build folder), --settle-ms MS,
// --screenshots DIR (the settled screen of each view's first run, as PPM),
// --shader-cache kept|fresh (default kept), --static-onboarding PATH (the `quillora` of a folder
// written by write_static_onboarding.mjs).
#include "journal.hpp"
#include "measure.hpp"
#include "report.hpp"
#include "screen.hpp"
#include "shell_process.hpp"
#include "start_only.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <vector>

namespace fs = std::filesystem;

namespace quillora::bench {
namespace {

struct settings {
    int runs = 7;
    fs::path build = shell::testing::build_folder();
    watch_settings watch;
    std::optional<fs::path> screenshots;
    bool fresh_shader_cache = false;
    std::optional<fs::path> static_onboarding;
};

settings read_settings(int argc, char** argv) {
    settings options;
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            throw std::invalid_argument("option " + name + " needs a value");
        }
        const std::string value = argv[i + 1];
        if (name == "--runs") {
            options.runs = std::max(1, std::stoi(value));
        } else if (name == "--build") {
            // Absolute: each run starts in a folder of its own.
            options.build = fs::absolute(value);
        } else if (name == "--settle-ms") {
            options.watch.settle = std::chrono::milliseconds(std::stoi(value));
        } else if (name == "--shader-cache") {
            if (value != "kept" && value != "fresh") {
                throw std::invalid_argument("--shader-cache takes kept or fresh, not " + value);
            }
            options.fresh_shader_cache = value == "fresh";
        } else if (name == "--static-onboarding") {
            options.static_onboarding = fs::absolute(value);
        } else if (name == "--screenshots") {
            options.screenshots = fs::absolute(value);
            fs::create_directories(*options.screenshots);
        } else {
            throw std::invalid_argument("unknown option " + name);
        }
    }
    return options;
}

std::string load_average() {
    std::string load;
    std::getline(std::ifstream("/proc/loadavg"), load);
    return load.substr(0, load.find(' ', load.find(' ', load.find(' ') + 1) + 1));
}

enum class program { blank_view, quillora, start_only, static_onboarding };

struct view {
    std::string name, key;
    program runs;
    journal kind;
    bool targeted; // the targets apply to it, as to Quillora's own views
};

int run(int argc, char** argv) {
    const settings options = read_settings(argc, argv);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    if (!hold_display()) {
        throw std::runtime_error("cannot open the X display (run under xvfb-run)");
    }
    const shell::testing::temporary_folder fixtures;
    const fs::path large_journal = fixtures.path() / "large";
    write_large_journal(large_journal);

    const fs::path start_only =
        write_start_only_build(fixtures.path() / "start-only", options.build);

    std::vector<view> views{
        {"blank page (floor)", "floor", program::blank_view, journal::none, false},
        {"quillora's start, blank page", "start-only", program::start_only, journal::none, false},
        {"quillora, new user", "new-user", program::quillora, journal::none, true},
        {"quillora, 5,000 books + 2,000 films", "large", program::quillora, journal::large, true},
    };
    if (options.static_onboarding) {
        views.insert(views.begin() + 2,
                     {"quillora's start, onboarding, no script", "static-onboarding",
                      program::static_onboarding, journal::none, false});
    }
    std::vector<view_runs> results;
    for (const view& each : views) {
        results.push_back({each.name, each.targeted, {}});
    }
    if (!options.fresh_shader_cache) {
        // Mesa's cache folder; without it each run's own XDG_CACHE_HOME holds an empty one.
        ::setenv("MESA_SHADER_CACHE_DIR", (fixtures.path() / "shader-cache").c_str(), 1);
    }
    const auto launch = [&](const view& each, const watch_settings& watch) {
        if (each.runs == program::blank_view) {
            return measure({(options.build / "bench/shell/blank_view")}, each.kind, large_journal,
                           watch);
        }
        const fs::path shell = each.runs == program::quillora ? options.build / "quillora"
                               : each.runs == program::static_onboarding
                                   ? *options.static_onboarding
                                   : start_only;
        return measure({shell.string(), "--port", std::to_string(shell::testing::free_port())},
                       each.kind, large_journal, watch);
    };
    if (!options.fresh_shader_cache) {
        for (const view& each : views) {
            if (!launch(each, options.watch)) {
                std::cerr << each.name << ": no first screen in the warm-up round\n";
                return 1;
            }
        }
    }
    const std::string load_before = load_average();
    for (int round = 1; round <= options.runs; ++round) {
        for (std::size_t i = 0; i < views.size(); ++i) {
            const view& each = views[i];
            watch_settings watch = options.watch;
            if (options.screenshots && round == 1) {
                watch.screenshot = *options.screenshots / (each.key + ".ppm");
            }
            const auto result = launch(each, watch);
            if (!result) {
                std::cerr << each.name << ": no first screen in round " << round << "\n";
                return 1;
            }
            std::fprintf(stderr,
                         "round %d %-36s first screen %5.0f ms (mark %5.0f ms, navigation %4.0f "
                         "ms, settled %5.0f ms), PSS %6.1f MB\n",
                         round, each.name.c_str(), result->first_screen_ms, result->mark_ms,
                         result->navigation_ms, result->settled_ms.value_or(-1),
                         result->total_kib() / 1024.0);
            results[i].runs.push_back(*result);
        }
    }
    print_report(results, std::string(options.fresh_shader_cache ? "fresh" : "kept") +
                              " shader cache; load average before " + load_before + ", after " +
                              load_average());
    return 0;
}

} // namespace
} // namespace quillora::bench

int main(int argc, char** argv) {
    try {
        return quillora::bench::run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "shell_bench: " << error.what() << "\n";
        return 2;
    }
}
