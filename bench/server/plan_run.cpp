/*
 * Measures one request plan in phases: one validated request fixes the expected answer size, then
 * warm-up, a sequential latency run and a concurrent throughput run follow. Every phase calls the
 * plan's before and after hooks and checks that the server is still alive. measure_on_server
 * starts a dedicated server in the scenario's own folder and adds its memory and CPU figures.
 * measure_on_port measures an already listening answerer, with those figures left negative.
 */
#include "plan_run.hpp"

#include "counted_answer.hpp"
#include "measure.hpp"
#include "process_usage.hpp"
#include "server_process.hpp"

#include <chrono>
#include <iostream>
#include <stdexcept>
#include <thread>

namespace bench {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using quillora::testing::server_process;

namespace {

// Validation, warm-up, the sequential run and the concurrent run against `port`. With no
// `server` (an answerer of the benchmark's own), server CPU and memory are left unknown.
measured_row measure(const std::string& key, const request_plan& plan, unsigned short port,
                     const options& settings, const fs::path& data_dir, server_process* server) {
    measured_row row{key, {}, {}};
    scenario_result& result = row.result;
    result.name = plan.name;

    // Starts at 0 and is set by the first phase. The check lambda captures it by reference, so
    // every later answer is compared with the size that plan.validate returned.
    std::size_t expected_bytes = 0;
    workload work;
    work.request = [&](std::uint64_t serial) { return plan.request(port, serial); };
    work.check = [&](const counted_answer& answer) {
        expect_ok(answer.head);
        if (answer.body_bytes != expected_bytes) {
            wrong(std::to_string(answer.body_bytes) + " bytes instead of " +
                  std::to_string(expected_bytes));
        }
    };
    work.max_requests = plan.max_requests_per_phase;
    // Runs the hooks around each phase's body and passes the phase's request count to
    // `after_phase`. A server that died during the phase is reported with its error output.
    const auto phase = [&](auto&& body) {
        if (plan.before_phase) {
            plan.before_phase(data_dir);
        }
        const std::size_t requests = body();
        if (plan.after_phase) {
            plan.after_phase(data_dir, requests);
        }
        if (server != nullptr && !server->running()) {
            throw std::runtime_error("the server exited: " + server->errors());
        }
        return requests;
    };

    // The first exchange goes through quillora::testing::exchange and is judged by plan.validate,
    // not by work.check, since the expected size is not known yet. It still uses up serial 0.
    phase([&] {
        const http_reply first =
            quillora::testing::exchange(port, work.request(work.next_serial++));
        expected_bytes = plan.validate(first);
        result.answer_bytes = expected_bytes;
        return std::size_t{1};
    });
    // Warm-up makes at least 5 requests. Its latencies are thrown away, and only the count reaches
    // `after_phase`.
    phase([&] { return run_sequential(port, work, settings.warm_up, 5).latencies_us.size(); });
    sequential_run latency;
    phase([&] {
        // At least 30 samples: with exactly 30, p99 has rank ceil(29.7) = 30, which is the slowest
        // sample.
        latency = run_sequential(port, work, settings.duration, 30);
        return latency.latencies_us.size();
    });
    result.latency_samples = latency.latencies_us.size();
    result.p50_us = percentile(latency.latencies_us, 0.50);
    result.p99_us = percentile(latency.latencies_us, 0.99);
    result.single_client_rps = static_cast<double>(result.latency_samples) / latency.seconds;

    // CPU time is sampled just before and after the concurrent phase, so only that phase's use is
    // charged per request.
    const cpu_use cpu_before = server != nullptr ? cpu_time_of(server->pid()) : cpu_use{};
    concurrent_run load;
    phase([&] {
        load = run_concurrent(port, work, settings.duration, settings.clients);
        return load.requests;
    });
    result.concurrent_rps = static_cast<double>(load.requests) / load.seconds;
    if (server != nullptr) {
        const cpu_use cpu_after = cpu_time_of(server->pid());
        // Converts seconds of CPU per request to microseconds. For example, 0.5 s of user time
        // over 10,000 requests gives 0.5 × 1e6 / 10,000 = 50 µs.
        const double per_request = 1e6 / static_cast<double>(load.requests);
        result.server_user_us_per_request =
            (cpu_after.user_seconds - cpu_before.user_seconds) * per_request;
        result.server_system_us_per_request =
            (cpu_after.system_seconds - cpu_before.system_seconds) * per_request;
        // VmHWM is the high-water mark since the process started, so it covers start-up and every
        // phase, not just the concurrent one.
        result.peak_rss_kib = memory_of(server->pid()).peak_kib;
    }
    if (plan.note) {
        row.notes.push_back(plan.name + ": " + plan.note(result.latency_samples, load.requests));
    }
    return row;
}

// Start-up is over once the server accepts connections; its first line must name its port.
void expect_own_address(const server_process& server) {
    const std::string printed = server.output();
    if (printed.find("http://localhost:" + std::to_string(server.port())) == std::string::npos) {
        throw std::runtime_error("the server names another address: " + printed);
    }
}

// The first error the server logged, if any, fails the run.
void expect_no_logged_error(const server_process& server) {
    // Cuts out the whole line holding the first " error: ". For "a\nx error: y\nz" the text
    // between the newlines around it gives "x error: y"; with no newline after it, the rest of the
    // log is taken.
    const std::string log = server.errors();
    if (const std::size_t at = log.find(" error: "); at != std::string::npos) {
        const std::size_t newline = log.rfind('\n', at);
        const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
        const std::size_t end = log.find('\n', at);
        throw std::runtime_error("the server logged an error: " +
                                 log.substr(start, end == std::string::npos ? end : end - start));
    }
}

} // namespace

measured_row measure_on_server(const std::string& key, const request_plan& plan,
                               const run_context& context) {
    std::cerr << "measuring " << plan.name << " ..." << std::endl;
    // Each scenario gets its own folder, named after its key, with data under "data". Only the
    // page folder is shared.
    const fs::path base = context.root / key;
    quillora::testing::server_options options;
    options.root = base;
    options.data_dir = base / "data";
    options.page_dir = context.page_dir;
    options.binary = context.settings.server;
    options.wrapper = context.settings.wrapper;
    options.environment = plan.environment;
    // Under a profiler start-up takes many times longer.
    options.start_timeout = 60s;
    // The data folder is made and filled before the server starts, so the server finds the data
    // already there at start-up.
    fs::create_directories(*options.data_dir);
    if (plan.prepare) {
        plan.prepare(*options.data_dir);
    }

    server_process server(options);
    expect_own_address(server);
    // Let start-up finish touching its pages before idle memory is read.
    std::this_thread::sleep_for(300ms);
    // Idle memory is read before any request reaches the server.
    const long idle_kib = memory_of(server.pid()).rss_kib;
    measured_row row = measure(key, plan, server.port(), context.settings, base / "data", &server);
    row.result.idle_rss_kib = idle_kib;
    // Read after every phase, so an error logged during any of them fails the scenario.
    expect_no_logged_error(server);
    server.stop();
    return row;
}

measured_row measure_on_port(const std::string& key, const request_plan& plan, unsigned short port,
                             const run_context& context) {
    std::cerr << "measuring " << plan.name << " ..." << std::endl;
    // With no server, the hooks get the work folder's root as their data folder.
    return measure(key, plan, port, context.settings, context.root, nullptr);
}

// The plan is only built when the scenario runs, from that run's fixtures. The key is copied into
// the lambda, so it outlives the argument.
scenario server_scenario(std::string key,
                         std::function<request_plan(const journal_fixtures&)> make_plan) {
    return {key, [key, make_plan](const run_context& context) {
                return std::vector<measured_row>{
                    measure_on_server(key, make_plan(context.data), context)};
            }};
}

} // namespace bench
