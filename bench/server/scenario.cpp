/*
 * Builds the scenario list once, on the first call, as a function-local static; its order is the
 * report's row order and every later call returns the same vector.
 */
#include "scenario.hpp"

namespace bench {

const std::vector<scenario>& all_scenarios() {
    static const std::vector<scenario> all{
        books_100_scenario(),   books_10k_scenario(),   book_add_scenario(),
        logs_scenario(),        logs_import_scenario(), static_file_scenario(),
        empty_table_scenario(), config_read_scenario(), config_write_scenario(),
        relay_scenario(),       floor_scenario(),
    };
    return all;
}

} // namespace bench
