// books-100 and books-10k: GET /api/books on tables of 100 and 10,000 rows, the answer
// growing with the table.
#include "plan_run.hpp"

namespace bench {

namespace {

// Checks a JSON array: the count of "{\"title\": " must equal `rows`, the first row's id must
// appear, and the body needs at least 120 bytes per row (1,200,000 for 10,000 rows). Returns the
// body size as the answer's byte count.
answer_validator table_validator(std::size_t rows, std::string first_id) {
    return [rows, first_id = std::move(first_id)](const http_reply& answer) {
        expect_json(answer, '[', ']');
        if (const std::size_t got = count_of(answer.body, "{\"title\": "); got != rows) {
            wrong(std::to_string(got) + " rows instead of " + std::to_string(rows));
        }
        if (answer.body.find("\"id\": \"" + first_id + "\"") == std::string::npos) {
            wrong("the first row's id is missing");
        }
        // Each row has over 100 bytes of member names alone.
        if (answer.body.size() < rows * 120) {
            wrong("body of " + std::to_string(answer.body.size()) + " bytes is too short");
        }
        return answer.body.size();
    };
}

// The CSV is captured by reference in prepare, so the string passed in must still exist when the
// server's data folder is prepared.
request_plan table_read(std::string name, const std::string& csv, std::size_t rows,
                        std::string first_id) {
    return {
        .name = std::move(name),
        .prepare = [&csv](const std::filesystem::path& dir) { write_file(dir / "books.csv", csv); },
        .request = get_each_time("/api/books"),
        .validate = table_validator(rows, std::move(first_id)),
    };
}

} // namespace

// Both table scenarios share table_read and differ only in the fixture table, its row count and
// its first id.
scenario books_100_scenario() {
    return server_scenario("books-100", [](const journal_fixtures& data) {
        return table_read("GET /api/books, 100 rows", data.small_csv, small_table_rows,
                          data.small_first_id);
    });
}

scenario books_10k_scenario() {
    return server_scenario("books-10k", [](const journal_fixtures& data) {
        return table_read("GET /api/books, 10,000 rows", data.large_csv, large_table_rows,
                          data.large_first_id);
    });
}

} // namespace bench
