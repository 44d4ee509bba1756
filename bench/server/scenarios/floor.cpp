// floor: the same client against a minimal answerer inside the benchmark, what the client,
// the kernel and the loopback cost on this machine.
#include "floor_server.hpp"
#include "plan_run.hpp"

namespace bench {

scenario floor_scenario() {
    return {"floor", [](const run_context& context) {
                const floor_server floor;
                const request_plan plan{
                    .name = "Floor: minimal answerer in the benchmark",
                    .request = get_each_time("/api/books"),
                    .validate = exact_json("[]"),
                };
                return std::vector<measured_row>{
                    measure_on_port("floor", plan, floor.port(), context)};
            }};
}

} // namespace bench
