// The journal the scenarios measure on, generated once per run: a large and a small books
// table, markdown logs, a page file and a settings file.
#pragma once

#include "fixtures.hpp"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace bench {

inline constexpr std::size_t large_table_rows = 10'000;
inline constexpr std::size_t small_table_rows = 100;
inline constexpr std::size_t log_count = 1'000;
inline constexpr std::size_t page_bytes = 5 * 1024;

struct journal_fixtures {
    std::string large_csv;
    std::string small_csv;
    std::string large_first_id;
    std::string small_first_id;
    std::vector<std::pair<std::string, std::string>> logs; // path under data dir, text
    std::size_t log_bytes = 0;
    std::string page;
    settings_list settings;
};

journal_fixtures make_journal_fixtures();

} // namespace bench
