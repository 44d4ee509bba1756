// What a running process uses, as /proc shows it: memory and CPU time.
#pragma once

#include <sys/types.h>

namespace bench {

struct memory_use {
    long rss_kib = 0;  // VmRSS: resident now
    long peak_kib = 0; // VmHWM: highest resident since start
};

struct cpu_use {
    double user_seconds = 0;
    double system_seconds = 0;
};

memory_use memory_of(pid_t pid);

// CPU time the process has used so far.
cpu_use cpu_time_of(pid_t pid);

} // namespace bench
