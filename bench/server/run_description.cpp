/*
 * Gathers the report's header facts and reading notes from the options, the fixtures and the Linux
 * machine itself. It reads /proc for the CPU model and load, statfs for the work folder's file
 * system, uname for the kernel and the clock for the date. Two helpers return "unknown" when their
 * source yields nothing.
 */
#include "run_description.hpp"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/statfs.h>
#include <sys/utsname.h>
#include <thread>

namespace bench {

namespace fs = std::filesystem;

namespace {

// Returns what follows the first ':' of the first line starting with `prefix`, with leading blanks
// and tabs dropped; e.g. "model name\t: X CPU" gives "X CPU". A matching line without a colon
// comes back whole, and no match or an unreadable file gives "unknown".
std::string first_line_of(const fs::path& file, std::string_view prefix) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(prefix)) {
            const std::size_t colon = line.find(':');
            return colon == std::string::npos
                       ? line
                       : line.substr(line.find_first_not_of(" \t", colon + 1));
        }
    }
    return "unknown";
}

std::string filesystem_name(const fs::path& path) {
    struct statfs info {};
    if (::statfs(path.c_str(), &info) != 0) {
        return "unknown";
    }
    // Maps the statfs magic number to a name for the listed file systems; any other is shown as
    // its raw value in hex so the report still tells them apart.
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53:
        return "ext4";
    case 0x01021994:
        return "tmpfs";
    case 0x58465342:
        return "xfs";
    case 0x9123683E:
        return "btrfs";
    case 0x794C7630:
        return "overlayfs";
    default:
        char text[32];
        std::snprintf(text, sizeof text, "type 0x%lx", static_cast<unsigned long>(info.f_type));
        return text;
    }
}

// Takes the 1-, 5- and 15-minute averages, the first three fields of /proc/loadavg, as text so
// they appear exactly as the kernel wrote them.
std::string load_average() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + ", " + five + ", " + fifteen;
}

// gmtime_r fills a local tm, so the stamp is in UTC whatever the machine's time zone, to the
// minute.
std::string utc_now() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
    return text;
}

} // namespace

run_facts describe_run(const options& settings, const fs::path& root,
                       const journal_fixtures& data) {
    utsname system{};
    ::uname(&system);
    run_facts facts;
    facts.clients = settings.clients;
    // The server line reads like "bin/server (commit abc) run under `nice -n 5`", each addition
    // only when its option is set.
    std::string server = settings.server.string();
    if (!settings.commit.empty()) {
        server += " (commit " + settings.commit + ")";
    }
    if (!settings.wrapper.empty()) {
        std::string command;
        for (const std::string& word : settings.wrapper) {
            command += (command.empty() ? "" : " ") + word;
        }
        server += " run under `" + command + "`";
    }
    // 512 bytes hold the fixed text plus three one-decimal durations and the client count;
    // snprintf truncates rather than overruns if they grow.
    char method[512];
    std::snprintf(method, sizeof method,
                  "one new connection per request, answer read until the server closes; "
                  "%.1f s warm-up, then %.1f s sequential (latency and 1-client rate), then "
                  "%.1f s with %u concurrent clients; a fresh server per scenario",
                  settings.warm_up.count(), settings.duration.count(), settings.duration.count(),
                  settings.clients);
    // The fixtures line's average log size is the total log bytes divided by log_count, with
    // integer division.
    facts.items = {
        {"Date", utc_now()},
        {"Load average at start", load_average()},
        {"Machine", first_line_of("/proc/cpuinfo", "model name") + ", " +
                        std::to_string(std::thread::hardware_concurrency()) + " CPUs, " +
                        std::string(system.sysname) + " " + system.release},
        {"Server", server + ", " + QUILLORA_BUILD_TYPE + " build"},
        {"Data folder", filesystem_name(root) + " (POST writes are flushed with fsync)"},
        {"Method", method},
        {"Fixtures", format_count(large_table_rows) + "-row books.csv of " +
                         format_bytes(data.large_csv.size()) + ", " + format_count(log_count) +
                         " logs of " + format_bytes(data.log_bytes / log_count) + " on average, " +
                         format_bytes(data.page.size()) + " page.html, a .env of " +
                         std::to_string(data.settings.size()) + " settings"},
    };
    // Only the one-minute average is parsed as a number here; above 0.5 the report warns that the
    // figures come from a busy machine.
    double recent_load = 0;
    std::ifstream("/proc/loadavg") >> recent_load;
    if (recent_load > 0.5) {
        facts.notes.push_back(
            "Other work was running when the benchmark started (load average " + load_average() +
            "): the machine's CPUs are shared, so latencies are pessimistic. Rerun on an idle "
            "machine for figures to compare.");
    }
    facts.notes.insert(
        facts.notes.end(),
        {
            "req/s, 1 client is the sequential run's rate; client and server share the machine's "
            "CPUs, so the concurrent rate is bounded by both.",
            "Server CPU/req: the server's user + system time during the concurrent run divided by "
            "its requests (clock-tick resolution), and the kernel's share of it.",
            "Idle RSS: VmRSS shortly after start, before any request. Peak RSS: VmHWM at the end "
            "of the scenario.",
            "Floor: the same client against a trivial answerer inside the benchmark (same "
            "connection pattern, no work); what is above it is the server's own time.",
        });
    return facts;
}

} // namespace bench
