// config-post: POST /api/config changing one setting, the whole .env rewritten each time.
#include "plan_run.hpp"

namespace bench {

scenario config_write_scenario() {
    return server_scenario("config-post", [](const journal_fixtures& data) {
        // Every request changes a setting the phase starts without, so the check after it
        // shows that the requests reached the file.
        const auto write_before =
            [text = env_text(with_setting(data.settings, "AI_PROVIDER", "anthropic"))](
                const std::filesystem::path& dir) { write_file(dir / ".env", text); };
        return request_plan{
            .name = "POST /api/config, 1 setting",
            .prepare = write_before,
            .request =
                [](unsigned short port, std::uint64_t) {
                    return quillora::testing::post_request(port, "/api/config",
                                                           R"({"AI_PROVIDER": "gemini"})");
                },
            .validate = exact_json(success_body),
            .before_phase = write_before,
            .after_phase =
                [expected = data.settings](const std::filesystem::path& dir, std::size_t) {
                    if (read_env(dir / ".env") != expected) {
                        wrong(".env after the POSTs:\n" + read_file(dir / ".env"));
                    }
                },
            .note =
                [](std::size_t, std::size_t) {
                    return std::string(
                        ".env (the seven settings) is reset to AI_PROVIDER=anthropic "
                        "before each phase; every request sets it to gemini, and the "
                        "server rewrites the whole file each time.");
                },
        };
    });
}

} // namespace bench
