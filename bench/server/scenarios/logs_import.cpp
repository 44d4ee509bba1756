// logs-import-10k: POST /api/logs with the action "import" of 10,000 new logs of about
// 500 bytes, as an import from another service stores its notes: one request, one flush.
#include "plan_run.hpp"

#include <string>

namespace bench {

namespace {

constexpr std::size_t imported_logs = 10'000;
constexpr std::size_t max_imports_per_phase = 3;

// Every log of request `serial` at a path of its own, so that each request creates its files
// as an import does rather than replacing those of the one before.
std::string import_body(std::uint64_t serial) {
    std::string text = "# Imported notes\\n\\n";
    while (text.size() < 480) {
        text += "What the book was like to read, and who recommended it. ";
    }
    std::string body = R"({"action": "import", "logs": [)";
    for (std::size_t n = 0; n < imported_logs; ++n) {
        body += n > 0 ? ", " : "";
        body += R"({"path": "logs/books/import-)" + std::to_string(serial) + "-" +
                std::to_string(n) + R"(.md", "content": ")" + text + "\"}";
    }
    return body + "]}";
}

std::size_t files_in(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

} // namespace

scenario logs_import_scenario() {
    return server_scenario("logs-import-10k", [](const journal_fixtures&) {
        const auto no_logs = [](const std::filesystem::path& dir) {
            std::filesystem::remove_all(dir / "logs");
        };
        return request_plan{
            .name = "POST /api/logs import, 10,000 logs",
            .prepare = no_logs,
            .request =
                [](unsigned short port, std::uint64_t serial) {
                    return quillora::testing::post_request(port, "/api/logs", import_body(serial));
                },
            .validate = exact_json(R"({"success": true, "written": )" +
                                   std::to_string(imported_logs) + "}"),
            .before_phase = no_logs,
            .after_phase =
                [](const std::filesystem::path& dir, std::size_t requests) {
                    const std::size_t files = files_in(dir / "logs" / "books");
                    if (files != requests * imported_logs) {
                        wrong(std::to_string(files) + " logs after " + std::to_string(requests) +
                              " imports of " + format_count(imported_logs));
                    }
                },
            .max_requests_per_phase = max_imports_per_phase,
            .note =
                [](std::size_t, std::size_t) {
                    return "logs/ is emptied before each phase; each import creates " +
                           format_count(imported_logs) + " new logs (at most " +
                           std::to_string(max_imports_per_phase) +
                           " imports a phase), so the figure depends on how fast the disk "
                           "creates and flushes files.";
                },
        };
    });
}

} // namespace bench
