// The report's facts about the run: date, load, machine, build, method and fixtures, and the
// notes that say how to read the figures.
#pragma once

#include "journal_fixtures.hpp"
#include "options.hpp"
#include "report.hpp"

#include <filesystem>

namespace bench {

// `root`: the work folder, whose file system the POST figures depend on.
run_facts describe_run(const options& settings, const std::filesystem::path& root,
                       const journal_fixtures& data);

} // namespace bench
