// The body of a POST to every API route but the relay, through the router's body path as a
// session calls it: parsing, the handlers' checks and the files they write. Of the cover
// route, only the bodies it refuses are run: an address it takes would be downloaded. The
// input is the target on its first line and the body after it.
//
// Whatever a body did, the journal must still read: every GET route answers JSON, and so
// does the POST itself (the export's zip aside). An entry added to a table reads back as it
// was stored.
#include "answer_bytes.hpp"
#include "fuzz_check.hpp"
#include "http/api_routes.hpp"
#include "paths/data_dir.hpp"
#include "relay/cover_address.hpp"
#include "scratch_router.hpp"
#include "store/table_store.hpp"
#include "text/bounded_json.hpp"
#include "text/stored_text.hpp"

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

// POST /api/setup and /api/data-folder/switch create the folder their body names (the
// switch copies the journal there) before anything else can look at it; bodies naming one
// outside the scratch folder are not run. The folder is worked out the way the routes do,
// from the body as plain JSON.
bool names_folder_outside(std::string_view body, const char* member, const fs::path& root) {
    const json parsed = json::parse(body, nullptr, false);
    const auto path = parsed.is_object() ? parsed.find(member) : parsed.end();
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

// Whether the cover route answers the body at once, without a download: it is no object
// within bounds, or its `url` is no catalogue image address. Read as the router reads it.
bool cover_body_refused(std::string_view body) {
    try {
        const json parsed = parse_bounded_json(body);
        const auto url = parsed.is_object() ? parsed.find("url") : parsed.end();
        if (url == parsed.end() || !url->is_string()) {
            return true;
        }
        read_cover_address(url->get<std::string>());
        return false;
    } catch (const std::exception&) {
        return true;
    }
}

// A GET route's answer, which must be JSON whatever the POST before it did.
json read_route(std::string_view target, const server_state& state) {
    std::string text;
    try {
        text = find_get_route(target)(state);
    } catch (const std::exception& error) {
        fuzz::require(false, std::string(target) + " no longer reads: " + error.what());
    }
    json parsed = json::parse(text, nullptr, false);
    fuzz::require(!parsed.is_discarded(), std::string(target) + " answers no JSON");
    return parsed;
}

// Line ends as the table files read them back: CR LF and a lone CR as LF.
std::string with_lf_line_ends(std::string text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            i += i + 1 < text.size() && text[i + 1] == '\n';
        } else {
            out += text[i];
        }
    }
    return out;
}

// An entry added to a table reads back as its first row, every field as it was stored.
void require_added_entry_kept(const table_kind& kind, std::string_view target,
                              std::string_view body, const server_state& state) {
    const json parsed = json::parse(body, nullptr, false);
    const auto entry = parsed.find(kind.entry_member);
    const auto action = parsed.find("action");
    if (entry == parsed.end() || !entry->is_object() ||
        (action != parsed.end() && *action != "add")) {
        return;
    }
    const json rows = read_route(target, state);
    fuzz::require(rows.is_array() && !rows.empty(), "an added entry is missing");
    for (const std::string_view field : kind.fields) {
        const auto value = entry->find(field);
        const std::string stored = value == entry->end() ? "" : stored_text(*value);
        fuzz::require(rows.front().value(field, json()) == with_lf_line_ends(stored),
                      "field " + std::string(field) + " of an added entry reads back changed");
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
    // The relay would reach out to an AI provider, a cover download to an image host.
    const bool refused_cover = target == covers_route && cover_body_refused(body);
    const bool download = find_download_route(target).has_value();
    if (find_post_route(target) == nullptr && !download && !refused_cover) {
        return -1;
    }
    fuzz::scratch_router& fixture = scratch();
    if ((target == "/api/setup" && names_folder_outside(body, "dataPath", fixture.root())) ||
        (target == "/api/data-folder/switch" &&
         names_folder_outside(body, "path", fixture.root()))) {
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
    auto* reply = std::get_if<answer>(&*result);
    if (reply != nullptr && !(download && reply->status == http::status::ok)) {
        const std::string bytes = fuzz::answer_bytes(reply->message);
        fuzz::require(json::accept(fuzz::answer_body(bytes)), "a POST answers no JSON");
    }
    for (const std::string_view route : {"/api/books", "/api/movies", "/api/logs", "/api/config"}) {
        read_route(route, fixture.state());
    }
    if (reply != nullptr && reply->status == http::status::ok) {
        for (const table_kind* kind : {&books_table, &movies_table}) {
            if (target == "/api/" + std::string(kind->list_member)) {
                require_added_entry_kept(*kind, target, body, fixture.state());
            }
        }
    }
    return 0;
}
