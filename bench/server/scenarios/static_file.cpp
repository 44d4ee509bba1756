// static: GET /page.html, a 5 kB file of the page folder, the way the page's own files are
// served.
#include "plan_run.hpp"

namespace bench {

scenario static_file_scenario() {
    return server_scenario("static", [](const journal_fixtures& data) {
        return request_plan{
            .name = "GET /page.html (5 kB file)",
            .request = get_each_time("/page.html"),
            .validate =
                [&data](const http_reply& answer) {
                    expect_ok(answer);
                    if (answer.body != data.page) {
                        wrong("page.html differs from the file");
                    }
                    if (answer.header("Content-Length") != std::to_string(data.page.size())) {
                        wrong("Content-Length " + answer.header("Content-Length"));
                    }
                    if (!answer.header("Content-Type").starts_with("text/html")) {
                        wrong("Content-Type " + answer.header("Content-Type"));
                    }
                    return answer.body.size();
                },
        };
    });
}

} // namespace bench
