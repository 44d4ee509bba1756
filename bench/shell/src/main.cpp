// Cold start of the desktop shell under Xvfb: time from launching `quillora` until the window
// shows the page's first screen, and the PSS of the shell, its web-view processes and the data
// server at that moment; next to the same window and web view showing a blank page.
#include "processes.hpp"
#include "screen.hpp"
#include "shell_process.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace quillora::bench {
namespace {

struct settings {
    int runs = 5;
    fs::path build = shell::testing::build_folder();
    milliseconds settle{500};
    milliseconds give_up{30000};
};

struct run_result {
    double first_paint_ms = 0;  // the page's first pixels
    double first_screen_ms = 0; // the last change before the window stayed still
    long shell_kib = 0, web_kib = 0, server_kib = 0;
    long total_kib() const { return shell_kib + web_kib + server_kib; }
};

// A fresh HOME whose bootstrap file names a data directory with a user, so the page opens on
// the journal rather than on the onboarding screen.
fs::path prepare_home(const fs::path& root) {
    const fs::path home = root / "home";
    const fs::path data = root / "data";
    fs::create_directories(home / ".config" / "com.quillora.mediajournal");
    fs::create_directories(data);
    std::ofstream(home / ".config" / "com.quillora.mediajournal" / "config") << data.string();
    std::ofstream(data / ".env") << "USER_NAME=Bench\n";
    return home;
}

double since(clock_type::time_point start, clock_type::time_point moment) {
    return std::chrono::duration<double, std::milli>(moment - start).count();
}

std::optional<run_result> measure(const std::vector<std::string>& command,
                                  const settings& options) {
    const shell::testing::temporary_folder root;
    const fs::path home = prepare_home(root.path());

    const auto start = clock_type::now();
    const pid_t pid = shell::testing::start_in_home(command, home, root.path());
    std::optional<clock_type::time_point> first_paint, last_change;
    std::uint64_t last_fingerprint = 0;
    std::optional<run_result> result;
    while (clock_type::now() - start < options.give_up) {
        if (int status = 0; ::waitpid(pid, &status, WNOHANG) == pid) {
            std::cerr << command.front() << " ended before its first screen (wait status " << status
                      << ")\n";
            break;
        }
        const auto sample = sample_view(pid);
        const auto now = clock_type::now();
        if (sample && sample->painted) {
            first_paint = first_paint.value_or(now);
            if (!last_change || sample->fingerprint != last_fingerprint) {
                last_change = now;
                last_fingerprint = sample->fingerprint;
            } else if (now - *last_change >= options.settle) {
                result = run_result{since(start, *first_paint), since(start, *last_change)};
                break;
            }
        }
        std::this_thread::sleep_for(milliseconds(10));
    }
    if (result) {
        result->shell_kib = pss_kib(pid);
        for (const pid_t child : descendants_of(pid)) {
            (name_of(child) == "quillora-server" ? result->server_kib : result->web_kib) +=
                pss_kib(child);
        }
    }
    // Every process of the run ends before the next run starts (this process is their
    // subreaper).
    ::kill(pid, SIGTERM);
    shell::testing::wait_for_children(std::chrono::seconds(10));
    return result;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct summary {
    double first_paint_ms, first_screen_ms, min_ms, max_ms;
    double shell_mb, web_mb, server_mb, total_mb;
};

summary summarise(const std::vector<run_result>& runs) {
    const auto pick = [&](auto field) {
        std::vector<double> values;
        for (const run_result& run : runs) {
            values.push_back(field(run));
        }
        return values;
    };
    const auto screens = pick([](const run_result& r) { return r.first_screen_ms; });
    const auto mb = [&](auto field) {
        return median(pick([&](const run_result& r) { return field(r) / 1024.0; }));
    };
    return {median(pick([](const run_result& r) { return r.first_paint_ms; })),
            median(screens),
            *std::min_element(screens.begin(), screens.end()),
            *std::max_element(screens.begin(), screens.end()),
            mb([](const run_result& r) { return double(r.shell_kib); }),
            mb([](const run_result& r) { return double(r.web_kib); }),
            mb([](const run_result& r) { return double(r.server_kib); }),
            mb([](const run_result& r) { return double(r.total_kib()); })};
}

void print_row(const char* name, const summary& s) {
    std::printf("| %-22s | %7.0f | %7.0f | %5.0f-%-5.0f | %6.1f | %6.1f | %6.1f | %6.1f |\n", name,
                s.first_screen_ms, s.first_paint_ms, s.min_ms, s.max_ms, s.shell_mb, s.web_mb,
                s.server_mb, s.total_mb);
}

settings read_settings(int argc, char** argv) {
    settings options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--runs") {
            options.runs = std::max(1, std::atoi(argv[i + 1]));
        } else if (name == "--build") {
            // Absolute: each run starts in a folder of its own.
            options.build = fs::absolute(argv[i + 1]);
        } else if (name == "--settle-ms") {
            options.settle = milliseconds(std::atoi(argv[i + 1]));
        } else {
            throw std::invalid_argument("unknown option " + name);
        }
    }
    return options;
}

int run(int argc, char** argv) {
    const settings options = read_settings(argc, argv);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    if (!hold_display()) {
        throw std::runtime_error("cannot open the X display (run under xvfb-run)");
    }
    const std::vector<std::string> blank{(options.build / "bench/shell/blank_view").string()};
    std::vector<run_result> blank_runs, shell_runs;
    for (int i = 1; i <= options.runs; ++i) {
        // Interleaved, so that both see the same state of the machine.
        const std::vector<std::string> shell{(options.build / "quillora").string(), "--port",
                                             std::to_string(shell::testing::free_port())};
        for (auto& [command, runs, name] :
             {std::tuple{blank, &blank_runs, "blank page"}, {shell, &shell_runs, "quillora"}}) {
            const auto result = measure(command, options);
            if (!result) {
                std::cerr << name << ": no settled first screen within " << options.give_up.count()
                          << " ms\n";
                return 1;
            }
            std::fprintf(stderr, "run %d %-10s first screen %6.0f ms, PSS %6.1f MB\n", i, name,
                         result->first_screen_ms, result->total_kib() / 1024.0);
            runs->push_back(*result);
        }
    }
    const summary floor = summarise(blank_runs);
    const summary shell = summarise(shell_runs);
    std::string load;
    std::getline(std::ifstream("/proc/loadavg"), load);
    std::printf("\nCold start under Xvfb, %d runs each, medians (window settled for %lld ms); "
                "load average at the end: %s\n\n",
                options.runs, static_cast<long long>(options.settle.count()), load.c_str());
    std::printf("| %-22s | %7s | %7s | %11s | %6s | %6s | %6s | %6s |\n", "view", "screen", "paint",
                "screen min-max", "shell", "web", "server", "PSS");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
    print_row("blank page (floor)", floor);
    print_row("quillora with its page", shell);
    const double time_ratio = shell.first_screen_ms / floor.first_screen_ms;
    const double memory_limit = 1.2 * floor.total_mb + 10;
    std::printf("\nTimes in ms, memory in MB. First screen: %.2fx the floor (target under 1.5x). "
                "PSS: %.1f MB (target under 1.2 x %.1f + 10 = %.1f MB).\n",
                time_ratio, shell.total_mb, floor.total_mb, memory_limit);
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
