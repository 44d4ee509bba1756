// The seed of a randomised test, printed with the way to replay it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

namespace quillora::testing {

// QUILLORA_TEST_SEED when it is set, else `fallback`; the line printed names the seed, so the
// log of a failed run says how to run the same inputs again.
inline std::uint32_t test_seed(std::uint32_t fallback) {
    std::uint32_t seed = fallback;
    if (const char* chosen = std::getenv("QUILLORA_TEST_SEED"); chosen != nullptr && *chosen) {
        seed = static_cast<std::uint32_t>(std::stoul(chosen));
    }
    std::cout << "random seed " << seed << " (replay with QUILLORA_TEST_SEED=" << seed << ")\n";
    return seed;
}

// A fresh seed each run unless QUILLORA_TEST_SEED names one.
inline std::uint32_t test_seed() {
    return test_seed(std::random_device{}());
}

} // namespace quillora::testing
