// The scenarios of server_bench: each is a key of the command line and measures one or more
// rows of the report.
#pragma once

#include "journal_fixtures.hpp"
#include "options.hpp"
#include "report.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// What every scenario measures with.
struct run_context {
    const options& settings;
    const journal_fixtures& data;
    std::filesystem::path root;     // the run's work folder; each server gets a folder in it
    std::filesystem::path page_dir; // the page folder every server serves
};

struct measured_row {
    std::string key; // for the targets
    scenario_result result;
    std::vector<std::string> notes;
};

struct scenario {
    std::string key;
    std::function<std::vector<measured_row>(const run_context&)> run;
};

// Every scenario, in the order of the report.
const std::vector<scenario>& all_scenarios();

// Defined in scenarios/.
scenario books_100_scenario();
scenario books_10k_scenario();
scenario book_add_scenario();
scenario logs_scenario();
scenario logs_import_scenario();
scenario static_file_scenario();
scenario empty_table_scenario();
scenario config_read_scenario();
scenario config_write_scenario();
scenario relay_scenario();
scenario floor_scenario();

} // namespace bench
