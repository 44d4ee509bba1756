/*
 * Runs a workload against a port and times it. run_sequential makes one exchange at a time and
 * records each one's latency. run_concurrent shares one workload among client threads and only
 * counts completed requests. percentile reduces the recorded latencies. Both loops read the shared
 * `interrupted` flag before each request, so a signal ends the run with an exception.
 */
#include "measure.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace bench {

// Written from a signal handler, so it is an atomic flag that the loops only read.
std::atomic<bool> interrupted{false};

namespace {

using clock = std::chrono::steady_clock;

void stop_if_interrupted() {
    if (interrupted.load()) {
        throw std::runtime_error("interrupted");
    }
}

double elapsed_seconds(clock::time_point since) {
    return std::chrono::duration<double>(clock::now() - since).count();
}

} // namespace

sequential_run run_sequential(unsigned short port, workload& work, seconds duration,
                              std::size_t min_requests) {
    sequential_run run;
    const auto start = clock::now();
    const auto deadline = start + std::chrono::duration_cast<clock::duration>(duration);
    // The deadline can be overrun until `min_requests` is reached, but `max_requests` caps both
    // conditions: with a maximum of 20 and a minimum of 30, the loop stops at 20.
    while (run.latencies_us.size() < work.max_requests &&
           (clock::now() < deadline || run.latencies_us.size() < min_requests)) {
        stop_if_interrupted();
        // The request text is made before the clock starts: only the exchange is timed.
        const std::string request = work.request(work.next_serial++);
        const auto sent = clock::now();
        const counted_answer answer = exchange_counted(port, request);
        const auto done = clock::now();
        work.check(answer);
        run.latencies_us.push_back(std::chrono::duration<double, std::micro>(done - sent).count());
    }
    run.seconds = elapsed_seconds(start);
    return run;
}

concurrent_run run_concurrent(unsigned short port, workload& work, seconds duration,
                              unsigned clients) {
    // `claimed` is only incremented after the failure and deadline tests pass, thanks to
    // short-circuiting. At most `max_requests` claims succeed in total, across all threads.
    std::atomic<std::size_t> claimed{0};
    std::atomic<std::size_t> completed{0};
    std::exception_ptr failure;
    std::mutex failure_lock;
    std::atomic<bool> failed{false};

    const auto start = clock::now();
    const auto deadline = start + std::chrono::duration_cast<clock::duration>(duration);
    const auto client = [&] {
        try {
            while (!failed.load() && clock::now() < deadline &&
                   claimed.fetch_add(1) < work.max_requests) {
                stop_if_interrupted();
                const counted_answer answer =
                    exchange_counted(port, work.request(work.next_serial++));
                work.check(answer);
                completed.fetch_add(1);
            }
        } catch (...) {
            const std::lock_guard lock(failure_lock);
            if (!failure) {
                failure = std::current_exception();
            }
            failed = true;
        }
    };
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < clients; ++i) {
        threads.emplace_back(client);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    // The time is taken after the join, so it includes requests still in flight at the deadline.
    return {completed.load(), elapsed_seconds(start)};
}

// Takes the samples by value, so nth_element reorders a copy. Example with 10 samples: 0.99 gives
// rank ceil(9.9) = 10, index 9, the largest; 0.5 gives rank 5, index 4. A fraction of 0 is clamped
// to rank 1, the smallest.
double percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) {
        return 0;
    }
    const auto rank =
        static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(samples.size())));
    const std::size_t index = std::clamp<std::size_t>(rank, 1, samples.size()) - 1;
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index),
                     samples.end());
    return samples[index];
}

} // namespace bench
