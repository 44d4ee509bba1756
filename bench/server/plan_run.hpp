// Measures a request plan: one checked request, warm-up, the sequential run and the
// concurrent run, against a fresh data server or another answerer.
#pragma once

#include "request_plan.hpp"
#include "scenario.hpp"

#include <functional>
#include <string>

namespace bench {

// Against a fresh server of its own: data folder, HOME and output under the work folder's
// `key`, the shared page folder, a free port.
measured_row measure_on_server(const std::string& key, const request_plan& plan,
                               const run_context& context);

// Against an answerer of the benchmark's own on `port`: server CPU and memory stay unknown.
measured_row measure_on_port(const std::string& key, const request_plan& plan, unsigned short port,
                             const run_context& context);

// A scenario of one row: the plan `make_plan` makes, measured on a fresh server.
scenario server_scenario(std::string key,
                         std::function<request_plan(const journal_fixtures&)> make_plan);

} // namespace bench
