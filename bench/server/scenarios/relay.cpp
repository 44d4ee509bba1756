// relay: POST /api/messages relayed to a stand-in Gemini provider that answers at once, next
// to the same client posting the relayed request straight to the stand-in; the difference is
// the relay's own overhead.
#include "plan_run.hpp"
#include "stand_in_provider.hpp"

namespace bench {

namespace {

using quillora::testing::stand_in_provider;

constexpr std::string_view gemini_path = "/v1beta/models/gemini-2.0-flash-lite:generateContent";
constexpr std::string_view relay_key = "bench-key";
constexpr std::string_view reaction = "A short reaction.";
// What the page sends for a reaction, and what the server must make of the stand-in's answer.
constexpr std::string_view relay_request =
    R"({"model":"claude-sonnet-4-20250514","max_tokens":300,)"
    R"("messages":[{"role":"user","content":"Write a reaction."}]})";
constexpr std::string_view relay_answer = R"({"content": [{"text": "A short reaction."}]})";
// The request the server sends the provider for `relay_request`, for the direct run.
constexpr std::string_view gemini_request =
    R"({"contents":[{"role":"user","parts":[{"text":"User: Write a reaction.\n\n"}]}]})";

request_plan relayed(const journal_fixtures& data, const stand_in_provider& provider) {
    return {
        .name = "POST /api/messages, relayed",
        .prepare = [text = env_text(with_setting(
                        with_setting(data.settings, "GEMINI_API_KEY", std::string(relay_key)),
                        "AI_PROVIDER", ""))](
                       const std::filesystem::path& dir) { write_file(dir / ".env", text); },
        .request =
            [](unsigned short port, std::uint64_t) {
                return quillora::testing::post_request(port, "/api/messages", relay_request);
            },
        .validate = exact_json(std::string(relay_answer)),
        // Every request the provider was sent is the one for Gemini with the settings' key.
        .after_phase =
            [&provider](const std::filesystem::path&, std::size_t) {
                for (const auto& sent : provider.requests()) {
                    if (sent.method != "POST" || sent.target != gemini_path ||
                        sent.header("x-goog-api-key") != relay_key) {
                        wrong("the provider was sent " + sent.method + " " + sent.target +
                              " with the key '" + sent.header("x-goog-api-key") + "'");
                    }
                }
            },
        .note =
            [](std::size_t, std::size_t) {
                return std::string(
                    "the server relays each request to a stand-in Gemini provider inside the "
                    "benchmark that answers at once; the next row is the same client posting "
                    "the server's provider request straight to the stand-in, and the relay "
                    "overhead is the difference of their p50. The server loads its HTTPS "
                    "library on the first relay request, before the measurement: hence the "
                    "higher peak RSS.");
            },
        .environment = {{"QUILLORA_GEMINI_BASE_URL", provider.base_url()},
                        // A proxy of the user's would otherwise sit between server and stand-in.
                        {"no_proxy", "127.0.0.1"}},
    };
}

request_plan direct(const std::string& provider_answer) {
    return {
        .name = "Stand-in provider, direct POST",
        .request =
            [](unsigned short port, std::uint64_t) {
                return quillora::testing::post_request(port, gemini_path, gemini_request,
                                                       "x-goog-api-key: " + std::string(relay_key) +
                                                           "\r\n");
            },
        .validate = exact_json(provider_answer),
    };
}

} // namespace

scenario relay_scenario() {
    return {"relay", [](const run_context& context) {
                const auto answer = quillora::testing::gemini_success(std::string(reaction));
                const stand_in_provider provider(answer);
                // The provider alone: what is above it in the relay row is the server's share.
                return std::vector<measured_row>{
                    measure_on_server("relay", relayed(context.data, provider), context),
                    measure_on_port("relay-direct", direct(answer.body), provider.port(), context)};
            }};
}

} // namespace bench
