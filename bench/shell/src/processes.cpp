/*
 * Reads a process tree and per-process facts straight from /proc. children_by_parent scans every
 * numeric /proc entry once and maps each parent pid to its living children, leaving zombies out.
 * descendants_of walks that map from a root, so the tree is a snapshot taken at the call. name_of
 * and pss_kib each read one /proc file per call and give an empty name or 0 when the file cannot
 * be read.
 */
#include "processes.hpp"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace quillora::bench {

namespace fs = std::filesystem;

namespace {

// The parent of every process now running.
std::multimap<pid_t, pid_t> children_by_parent() {
    std::multimap<pid_t, pid_t> children;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename();
        // Entries such as "self" or "sys" hold non-digits and are no processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        std::getline(stat, text);
        // The name in parentheses may hold spaces; the state and the parent follow the last ')'.
        const std::size_t close = text.rfind(')');
        // A process that exited after the listing leaves the line empty, so it has no ')' and is
        // skipped.
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream rest(text.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        // Zombies (state 'Z') are left out, so they never count as descendants.
        if (rest >> state >> parent && state != 'Z') {
            children.emplace(parent, std::stoi(name));
        }
    }
    return children;
}

} // namespace

std::vector<pid_t> descendants_of(pid_t root) {
    const auto children = children_by_parent();
    std::vector<pid_t> found;
    // A stack walks the tree depth first; the root itself never goes into `found`, only the
    // processes below it.
    std::vector<pid_t> pending{root};
    while (!pending.empty()) {
        const pid_t parent = pending.back();
        pending.pop_back();
        const auto [first, last] = children.equal_range(parent);
        for (auto child = first; child != last; ++child) {
            found.push_back(child->second);
            pending.push_back(child->second);
        }
    }
    return found;
}

std::string name_of(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

long pss_kib(pid_t pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        if (line.starts_with("Pss:")) {
            // A line like "Pss:     1234 kB" gives 1234: stol skips the leading blanks and stops
            // at the space before "kB".
            return std::stol(line.substr(4));
        }
    }
    // Reached when the file is missing or has no Pss line.
    return 0;
}

} // namespace quillora::bench
