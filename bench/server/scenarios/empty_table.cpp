// empty: GET /api/books on a table with its header only, what any API request costs.
#include "plan_run.hpp"

namespace bench {

scenario empty_table_scenario() {
    return server_scenario("empty", [](const journal_fixtures&) {
        return request_plan{
            .name = "GET /api/books, empty table",
            .prepare =
                [](const std::filesystem::path& dir) {
                    write_file(dir / "books.csv", "title,author,year,my_rating,date_finished,"
                                                  "recommended_by,id,summary_path\r\n");
                },
            .request = get_each_time("/api/books"),
            .validate = exact_json("[]"),
        };
    });
}

} // namespace bench
