// The medians of each view's runs and the table that sets them against the floor's.
#pragma once

#include "measure.hpp"

#include <string>
#include <vector>

namespace quillora::bench {

struct view_runs {
    std::string name;
    bool targeted; // held to the targets; the others are only set against the floor
    std::vector<run_result> runs;
};

// Prints the table of medians (and ranges) with each view's ratios against the first view,
// the floor, and the targets where they apply; `load` says how the machine was.
void print_report(const std::vector<view_runs>& views, const std::string& load);

} // namespace quillora::bench
