/*
 * Builds the journal data once per run. A single generated set of `large_table_rows` rows gives
 * the large table's CSV, and its first `small_table_rows` rows give the small table's, so both
 * tables start with the same first id. Logs are taken from the earliest rows that have a summary
 * path, until there are `log_count` of them.
 */
#include "journal_fixtures.hpp"

#include <stdexcept>

namespace bench {

journal_fixtures make_journal_fixtures() {
    journal_fixtures made;
    const std::vector<book_row> rows = make_books(large_table_rows, 1);
    made.large_csv = books_csv(rows);
    made.large_first_id = rows.front().id;
    const std::vector<book_row> small(rows.begin(),
                                      rows.begin() + static_cast<std::ptrdiff_t>(small_table_rows));
    made.small_csv = books_csv(small);
    made.small_first_id = small.front().id;
    for (std::size_t i = 0; i < rows.size() && made.logs.size() < log_count; ++i) {
        if (!rows[i].summary_path.empty()) {
            std::string text = log_markdown(rows[i], static_cast<std::uint32_t>(i));
            made.log_bytes += text.size();
            made.logs.emplace_back(rows[i].summary_path, std::move(text));
        }
    }
    // Stops the run rather than return fewer logs than `log_count`.
    if (made.logs.size() != log_count) {
        throw std::logic_error("too few rows with a log");
    }
    made.page = page_html(page_bytes);
    made.settings = make_settings(1);
    return made;
}

} // namespace bench
