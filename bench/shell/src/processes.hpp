// A process tree as /proc shows it: descendants, names and proportional memory.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace quillora::bench {

// Every living descendant of `root` (children, their children, ...).
std::vector<pid_t> descendants_of(pid_t root);

// The process's short name (/proc/<pid>/comm).
std::string name_of(pid_t pid);

// Proportional set size in KiB from /proc/<pid>/smaps_rollup; 0 when the process is gone.
long pss_kib(pid_t pid);

} // namespace quillora::bench
