// logs-1k: GET /api/logs with 1,000 markdown logs of about 1 kB, every file read per request.
#include "plan_run.hpp"

namespace bench {

scenario logs_scenario() {
    return server_scenario("logs-1k", [](const journal_fixtures& data) {
        return request_plan{
            .name = "GET /api/logs, 1,000 logs",
            .prepare =
                [&data](const std::filesystem::path& dir) {
                    std::filesystem::create_directories(dir / "logs" / "books");
                    // Writes every fixture log at its relative path; `data` is captured by
                    // reference, so the fixtures must outlive the server's preparation.
                    for (const auto& [path, text] : data.logs) {
                        write_file(dir / path, text);
                    }
                },
            .request = get_each_time("/api/logs"),
            .validate =
                [&data](const http_reply& answer) {
                    // Expects a JSON object keyed by log path: one "logs/books/ key per log, the
                    // first fixture log's path mapped to text starting with "# ", and a body no
                    // smaller than the logs' total bytes, since it carries every log's text.
                    expect_json(answer, '{', '}');
                    if (const std::size_t got = count_of(answer.body, "\"logs/books/");
                        got != log_count) {
                        wrong(std::to_string(got) + " logs instead of " +
                              std::to_string(log_count));
                    }
                    if (answer.body.find("\"" + data.logs.front().first + "\": \"# ") ==
                        std::string::npos) {
                        wrong("the first log is missing");
                    }
                    if (answer.body.size() < data.log_bytes) {
                        wrong("body is smaller than the logs it holds");
                    }
                    return answer.body.size();
                },
        };
    });
}

} // namespace bench
