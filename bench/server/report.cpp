/*
 * Turns scenario results, run facts and target checks into one markdown report. The formatting
 * helpers render each number with its unit, and `table` pads columns by character count. Results
 * whose figures are negative, meaning unknown, show a dash.
 */
#include "report.hpp"

#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

// Output that does not fit the 64-byte buffer is cut short by snprintf.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string format_rate(double per_second) {
    // Rates of 100 and above lose their decimals: 1234.4 gives "1234", 42.37 gives "42.4".
    return format(per_second >= 100 ? "%.0f" : "%.1f", per_second);
}

// Server CPU per request, with the kernel's share of it.
std::string cpu_text(const scenario_result& result) {
    if (result.server_user_us_per_request < 0) {
        return "—";
    }
    const double total = result.server_user_us_per_request + result.server_system_us_per_request;
    // Guarded against a total of 0. For 30 µs user and 10 µs system this gives "0.040 ms, 25%
    // sys".
    const double system_share = total > 0 ? 100 * result.server_system_us_per_request / total : 0;
    return format_latency(total) + format(", %.0f%% sys", system_share);
}

// A markdown table with padded columns, so that it also reads well as plain text.
std::string table(const std::vector<std::vector<std::string>>& rows,
                  const std::vector<bool>& right_aligned) {
    // The column count comes from the header row, so `rows` must not be empty. A minimum width of
    // 3 keeps the separator at least "---" or "--:".
    std::vector<std::size_t> widths(rows.front().size(), 3);
    const auto width_of = [](const std::string& text) {
        // Columns are measured in characters, not bytes.
        return static_cast<std::size_t>(
            std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    };
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            widths[i] = std::max(widths[i], width_of(row[i]));
        }
    }
    std::string out;
    const auto add_row = [&](const std::vector<std::string>& row) {
        out += '|';
        for (std::size_t i = 0; i < row.size(); ++i) {
            const std::string padding(widths[i] - width_of(row[i]), ' ');
            out += ' ';
            out += right_aligned[i] ? padding + row[i] : row[i] + padding;
            out += " |";
        }
        out += '\n';
    };
    add_row(rows.front());
    out += '|';
    for (std::size_t i = 0; i < widths.size(); ++i) {
        out += ' ';
        out +=
            right_aligned[i] ? std::string(widths[i] - 1, '-') + ':' : std::string(widths[i], '-');
        out += " |";
    }
    out += '\n';
    for (std::size_t i = 1; i < rows.size(); ++i) {
        add_row(rows[i]);
    }
    return out;
}

} // namespace

std::string format_latency(double microseconds) {
    const double ms = microseconds / 1000.0;
    // For example, 850 µs gives "0.850 ms", 2500 µs gives "2.50 ms" and 12345 µs gives "12.3 ms".
    return format(ms < 1 ? "%.3f ms" : ms < 10 ? "%.2f ms" : "%.1f ms", ms);
}

std::string format_bytes(std::size_t bytes) {
    const auto value = static_cast<double>(bytes);
    // Uses decimal units: 999 gives "999 B", 5120 gives "5.1 kB" and 2,500,000 gives "2.50 MB".
    if (bytes < 1000) {
        return std::to_string(bytes) + " B";
    }
    return value < 1e6 ? format("%.1f kB", value / 1e3) : format("%.2f MB", value / 1e6);
}

std::string format_mib(long kib) {
    return format("%.1f MiB", static_cast<double>(kib) / 1024.0);
}

std::string format_count(std::size_t count) {
    const std::string digits = std::to_string(count);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit whose remaining count, including itself, is a multiple of
        // 3. For "1234567", commas go before positions 1 and 4, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    return out;
}

std::string render_report(const run_facts& facts, const std::vector<scenario_result>& results,
                          const std::vector<target_check>& targets) {
    std::string out = "# quillora-server benchmark\n\n";
    for (const auto& [label, value] : facts.items) {
        out += "- " + label + ": " + value + "\n";
    }

    const std::string many = std::to_string(facts.clients) + " clients";
    std::vector<std::vector<std::string>> rows{{"Scenario", "Answer", "p50", "p99", "Samples",
                                                "req/s, 1 client", "req/s, " + many,
                                                "Server CPU/req", "Idle RSS", "Peak RSS"}};
    for (const scenario_result& result : results) {
        rows.push_back(
            {result.name, format_bytes(result.answer_bytes), format_latency(result.p50_us),
             format_latency(result.p99_us), std::to_string(result.latency_samples),
             format_rate(result.single_client_rps), format_rate(result.concurrent_rps),
             cpu_text(result), result.idle_rss_kib < 0 ? "—" : format_mib(result.idle_rss_kib),
             result.peak_rss_kib < 0 ? "—" : format_mib(result.peak_rss_kib)});
    }
    out += "\n## Results\n\n";
    // The ten alignment flags match the ten header columns; only the scenario name is
    // left-aligned.
    out += table(rows, {false, true, true, true, true, true, true, true, true, true});

    if (!targets.empty()) {
        std::vector<std::vector<std::string>> checks{
            {"Target (2-core machine)", "Measured", "Result"}};
        for (const target_check& check : targets) {
            checks.push_back({check.target, check.measured, check.met ? "met" : "MISSED"});
        }
        out += "\n## Targets\n\n";
        out += table(checks, {false, true, false});
    }

    if (!facts.notes.empty()) {
        out += "\n## Notes\n\n";
        for (const std::string& note : facts.notes) {
            out += "- " + note + "\n";
        }
    }
    return out;
}

} // namespace bench
