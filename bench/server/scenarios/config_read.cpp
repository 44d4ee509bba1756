// config-get: GET /api/config, the seven managed settings read from .env.
#include "plan_run.hpp"

namespace bench {

scenario config_read_scenario() {
    return server_scenario("config-get", [](const journal_fixtures& data) {
        return request_plan{
            .name = "GET /api/config, 7 settings",
            .prepare = [text = env_text(data.settings)](
                           const std::filesystem::path& dir) { write_file(dir / ".env", text); },
            .request = get_each_time("/api/config"),
            .validate = exact_json(settings_json(data.settings)),
        };
    });
}

} // namespace bench
