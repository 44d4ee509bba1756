/*
 * Lifts the soft open-file limit to the hard limit where lower.
 */
#include "app/open_file_limit.hpp"

#include <sys/resource.h>

namespace quillora {

void raise_open_file_limit() {
    rlimit limit{};
    // Nothing changes if the query fails.
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) {
        return;
    }
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

} // namespace quillora
