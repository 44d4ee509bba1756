// The body of a POST to every API route but the relay, through the router's body path as a
// session calls it: parsing, the handlers' checks and the files they write. The input is the
// target on its first line and the body after it.
//
// Whatever a body did, the journal must still read: every GET route answers JSON, and so
// does the POST itself.
#include "answer_bytes.hpp"
#include "fuzz_check.hpp"
#include "http/api_routes.hpp"
#include "paths/data_dir.hpp"
#include "scratch_router.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;
using namespace quillora;
using json = nlohmann::ordered_json;

fuzz::scratch_router& scratch() {
    static fuzz::scratch_router router;
    return router;
}

// POST /api/setup creates the folder its body names before anything else can look at it;
// bodies naming one outside the scratch folder are not run. The folder is worked out the
// way the route does, from the body as plain JSON.
bool names_folder_outside(std::string_view body, const fs::path& root) {
    const json parsed = json::parse(body, nullptr, false);
    const auto path = parsed.is_object() ? parsed.find("dataPath") : parsed.end();
    if (path == parsed.end() || !path->is_string()) {
        return false;
    }
    const std::string wanted = without_outer_blanks(path->get<std::string>());
    if (wanted.empty()) {
        return false;
    }
    const fs::path folder = normal_form(expand_home(wanted));
    if (!folder.is_absolute()) {
        return true; // below the fuzzer's working folder
    }
    const auto [root_end, folder_at] =
        std::mismatch(root.begin(), root.end(), folder.begin(), folder.end());
    if (root_end != root.end()) {
        return true;
    }
    return std::find(folder_at, folder.end(), fs::path("..")) != folder.end();
}

void require_journal_readable(const server_state& state) {
    for (const std::string_view target :
         {"/api/books", "/api/movies", "/api/logs", "/api/config"}) {
        std::string text;
        try {
            text = find_get_route(target)(state);
        } catch (const std::exception& error) {
            fuzz::require(false, std::string(target) + " no longer reads: " + error.what());
        }
        fuzz::require(json::accept(text), std::string(target) + " answers no JSON");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t line_end = input.find('\n');
    if (line_end == std::string_view::npos) {
        return -1;
    }
    const std::string_view target = input.substr(0, line_end);
    const std::string_view body = input.substr(line_end + 1);
    // The relay would reach out to an AI provider.
    if (find_post_route(target) == nullptr) {
        return -1;
    }
    fuzz::scratch_router& fixture = scratch();
    if (target == "/api/setup" && names_folder_outside(body, fixture.root())) {
        return -1;
    }
    fixture.reset_data();

    http::request<http::empty_body> request{http::verb::post, target, 11};
    request.set(http::field::host, "localhost:" + std::to_string(fuzz::scratch_port));
    request.content_length(body.size());
    std::optional<outcome> result;
    fixture.router().on_body(request.base(), body,
                             [&result](outcome reached) { result = std::move(reached); });
    fuzz::require(result.has_value(), "a POST got no outcome at once");
    if (auto* reply = std::get_if<answer>(&*result)) {
        const std::string bytes = fuzz::answer_bytes(reply->message);
        fuzz::require(json::accept(fuzz::answer_body(bytes)), "a POST answers no JSON");
    }
    require_journal_readable(fixture.state());
    return 0;
}
