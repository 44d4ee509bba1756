// The results as a markdown report: readable in a terminal and in bench/results/server-latest.md.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct scenario_result {
    std::string name;
    std::size_t answer_bytes = 0;
    double p50_us = 0;
    double p99_us = 0;
    std::size_t latency_samples = 0;
    double single_client_rps = 0;
    double concurrent_rps = 0;
    // The three below are negative when unknown (no separate server process).
    double server_user_us_per_request = -1; // during the concurrent run
    double server_system_us_per_request = -1;
    long idle_rss_kib = -1;
    long peak_rss_kib = -1;
};

struct target_check {
    std::string target;
    std::string measured;
    bool met = false;
};

struct run_facts {
    std::vector<std::pair<std::string, std::string>> items; // label, value
    unsigned clients = 0;
    std::vector<std::string> notes;
};

std::string render_report(const run_facts& facts, const std::vector<scenario_result>& results,
                          const std::vector<target_check>& targets);

std::string format_latency(double microseconds);
std::string format_bytes(std::size_t bytes);
std::string format_mib(long kib);
// 10000 -> "10,000"
std::string format_count(std::size_t count);

} // namespace bench
