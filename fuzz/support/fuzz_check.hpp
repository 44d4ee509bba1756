// A property every input must keep. A broken one aborts, which the fuzzer reports as a
// crash and keeps the input for.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace quillora::fuzz {

inline void require(bool holds, std::string_view broken) {
    if (!holds) {
        std::fprintf(stderr, "broken: %.*s\n", static_cast<int>(broken.size()), broken.data());
        std::abort();
    }
}

} // namespace quillora::fuzz
