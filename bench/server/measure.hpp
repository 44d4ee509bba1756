// The load loops: sequential requests for latency, a few concurrent clients for throughput.
#pragma once

#include "counted_answer.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bench {

using seconds = std::chrono::duration<double>;

// Set by the interrupt handler; every loop stops at its next request.
extern std::atomic<bool> interrupted;

// What one request of a scenario is and how to tell a good answer from a bad one.
struct workload {
    // The raw request numbered `serial` (numbers never repeat within a workload).
    std::function<std::string(std::uint64_t serial)> request;
    // Throws when the answer is wrong; runs on every answer, so it must be cheap.
    std::function<void(const counted_answer&)> check;
    // Upper bound of requests in one phase, e.g. to keep a growing table near its size.
    std::size_t max_requests = 1'000'000;
    std::atomic<std::uint64_t> next_serial{0};
};

struct sequential_run {
    std::vector<double> latencies_us; // one per request, in order
    double seconds = 0;               // wall time of the whole run
};

// One request at a time, each on a new connection, until `duration` has passed and at least
// `min_requests` were made, or `max_requests` of the workload is reached.
sequential_run run_sequential(unsigned short port, workload& work, seconds duration,
                              std::size_t min_requests);

struct concurrent_run {
    std::size_t requests = 0;
    double seconds = 0;
};

// `clients` threads, each making one request after the other, for `duration`.
concurrent_run run_concurrent(unsigned short port, workload& work, seconds duration,
                              unsigned clients);

// Nearest-rank percentile (`fraction` in 0..1) of unsorted samples.
double percentile(std::vector<double> samples, double fraction);

} // namespace bench
