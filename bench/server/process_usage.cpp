/*
 * Reads a process's memory and CPU figures from the text files under /proc/PID. A missing or
 * unreadable file gives zeros.
 */
#include "process_usage.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace bench {

namespace {

// The name must be followed directly by ':', so a longer field that starts with the same name does
// not match. std::atol skips the whitespace after the colon and stops at " kB". Returns 0 when the
// field is absent.
long status_field_kib(pid_t pid, std::string_view name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':') {
            return std::atol(line.c_str() + name.size() + 1);
        }
    }
    return 0;
}

} // namespace

memory_use memory_of(pid_t pid) {
    return {status_field_kib(pid, "VmRSS"), status_field_kib(pid, "VmHWM")};
}

cpu_use cpu_time_of(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name, which may hold spaces, start after its last ')'.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    // Fields 14 (utime) and 15 (stime) are in clock ticks; multiplying by this factor gives
    // seconds.
    const auto tick = 1.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
    cpu_use use;
    for (int index = 3; fields >> field && index <= 15; ++index) {
        if (index == 14) {
            use.user_seconds = std::stod(field) * tick;
        } else if (index == 15) {
            use.system_seconds = std::stod(field) * tick;
        }
    }
    return use;
}

} // namespace bench
