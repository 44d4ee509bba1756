// The targets for a 2-core machine, checked against the measured rows.
#pragma once

#include "report.hpp"
#include "scenario.hpp"

#include <vector>

namespace bench {

// Only the targets whose rows were measured.
std::vector<target_check> check_targets(const std::vector<measured_row>& rows);

} // namespace bench
