// post-10k: POST /api/books adding a row to the 10,000-row table, each request flushed to
// disk.
#include "plan_run.hpp"

#include <string>

namespace bench {

namespace {

// Caps the adds of one phase, so books.csv never grows more than 500 rows past its 10,000 and each
// phase is measured near the same table size.
constexpr std::size_t max_posts_per_phase = 500;

// Counts CRLF line ends and subtracts the header's: a header and 10,000 rows end in 10,001 "\r\n",
// giving 10,000.
std::size_t csv_rows(const std::filesystem::path& file) {
    return count_of(read_file(file), "\r\n") - 1;
}

} // namespace

scenario book_add_scenario() {
    return server_scenario("post-10k", [](const journal_fixtures& data) {
        // Used both to prepare the server and before each phase, so every phase starts from the
        // same 10,000 rows.
        const auto write_table = [&data](const std::filesystem::path& dir) {
            write_file(dir / "books.csv", data.large_csv);
        };
        return request_plan{
            .name = "POST /api/books add, 10,000 rows",
            .prepare = write_table,
            .request =
                [](unsigned short port, std::uint64_t serial) {
                    // The serial gives each request a different new book, so every add appends a
                    // distinct row.
                    const std::string body =
                        "{\"book\": " + book_json(make_new_book(serial)) + ", \"action\": \"add\"}";
                    return quillora::testing::post_request(port, "/api/books", body);
                },
            .validate = exact_json(success_body),
            // The table grows by one row per request: reset, it stays near its size.
            .before_phase = write_table,
            .after_phase =
                [](const std::filesystem::path& dir, std::size_t requests) {
                    const std::size_t rows = csv_rows(dir / "books.csv");
                    // Each add answered with success must leave one more row, e.g. 500 adds give
                    // 10,500; any other count means the answers and the file disagree.
                    if (rows != large_table_rows + requests) {
                        wrong("books.csv has " + std::to_string(rows) + " rows after " +
                              std::to_string(requests) + " adds to " +
                              std::to_string(large_table_rows));
                    }
                },
            .max_requests_per_phase = max_posts_per_phase,
            .note =
                [](std::size_t sequential, std::size_t concurrent) {
                    return "books.csv is reset to " + format_count(large_table_rows) +
                           " rows before each phase and grows by one row per request within "
                           "it (at most " +
                           std::to_string(max_posts_per_phase) + "; this run: +" +
                           std::to_string(sequential) + " sequential, +" +
                           std::to_string(concurrent) + " concurrent).";
                },
        };
    });
}

} // namespace bench
