#include "http/api_routes.hpp"

#include "http/request_log.hpp"
#include "paths/data_dir.hpp"
#include "settings/settings_routes.hpp"
#include "store/log_store.hpp"
#include "store/table_store.hpp"
#include "sync/conflict_list.hpp"
#include "sync/conflict_settle.hpp"
#include "text/json_text.hpp"
#include "transfer/data_folder_routes.hpp"
#include "transfer/export_route.hpp"
#include "transfer/folder_presence.hpp"
#include "transfer/refusal.hpp"
#include "transfer/snapshot_routes.hpp"

#include <array>
#include <utility>

namespace quillora {

using json = nlohmann::ordered_json;

namespace {

template <const table_kind& kind> std::string get_table(const server_state& state) {
    std::string out;
    append_rows_json(out, load_csv(state.data_dir / kind.file_name));
    return out;
}

std::string get_logs(const server_state& state) {
    std::string out;
    // The listing goes on without a log that can't be read; standard error says which.
    for (const std::string& reason : append_all_logs_json(out, state.data_dir)) {
        log_failure("-", "/api/logs: left out a log: " + reason);
    }
    return out;
}

std::string get_snapshot_list(const server_state& state) {
    std::vector<std::string> left_out;
    std::string out = get_snapshots(state, left_out);
    // The list goes on without a snapshot that can't be counted; standard error says which.
    for (const std::string& reason : left_out) {
        log_failure("-", "/api/snapshots: left out " + reason);
    }
    return out;
}

// The shell that started this server proves it is talking to it, not to another program on
// the port, by the secret it handed over at start; a server started without one says only
// that it is ready.
std::string get_ready(const server_state& state) {
    json answer{{"ready", true}};
    if (!state.launch_secret.empty()) {
        answer["secret"] = state.launch_secret;
    }
    return to_json_text(answer);
}

json success() {
    return json{{"success", true}};
}

// A delete also answers the rows it removed, cell for cell, for the page's Undo. A member the
// table would not keep is refused (400) rather than dropped without a word.
template <const table_kind& kind> json post_table(server_state& state, const json& body) {
    std::string removed;
    try {
        removed = change_table(state.data_dir, kind, body);
    } catch (const unstored_member& refusal) {
        throw request_refused(refusal_kind::bad_request, refusal.what());
    }
    json answer = success();
    const auto action = body.find("action");
    if (action != body.end() && *action == "delete") {
        answer["removed"] = json::parse(removed);
    }
    return answer;
}

// One log, or with the action "import" a whole list of them at once. A name the server
// keeps for itself is refused (400): the log would vanish or never be listed.
json post_log(server_state& state, const json& body) {
    const auto action = body.find("action");
    try {
        if (action != body.end() && *action == "import") {
            json answer = success();
            answer["written"] = save_logs(state.data_dir, body);
            return answer;
        }
        save_log(state.data_dir, body);
    } catch (const refused_log_path& refusal) {
        throw request_refused(refusal_kind::bad_request, refusal.what());
    }
    return success();
}

cover_file get_cover(const server_state& state, std::string_view name) {
    return read_cover(state.data_dir, name);
}

// { path: "covers/<name>" }: a cover kept for a form the user cancelled goes again, unless an
// entry names it. Answers whether it went.
json post_discard_cover(server_state& state, const json& body) {
    const std::string& path = required_text(body, "path");
    constexpr std::string_view prefix = "covers/";
    const std::string_view name =
        std::string_view(path).substr(path.starts_with(prefix) ? prefix.size() : path.size());
    if (!is_cover_name(name)) {
        throw request_refused(refusal_kind::bad_request, "'" + path + "' names no stored cover");
    }
    return json{
        {"discarded", discard_unused_cover(state.data_dir, name) == cover_discard::discarded}};
}

// What the start finished or undid of work a killed server left, for the page to tell.
std::string get_notices(const server_state& state) {
    json notices = json::array();
    for (const work_notice& notice : state.start_notices) {
        const char* outcome = notice.what == work_notice::outcome::completed ? "completed"
                              : notice.what == work_notice::outcome::undone  ? "undone"
                                                                             : "failed";
        notices.push_back({{"outcome", outcome}, {"text", notice.text}});
    }
    return to_json_text(json{{"notices", notices}});
}

template <class Handler, std::size_t N>
Handler find_route(const std::array<std::pair<std::string_view, Handler>, N>& routes,
                   std::string_view target) {
    for (const auto& [path, handler] : routes) {
        if (path == target) {
            return handler;
        }
    }
    return nullptr;
}

} // namespace

get_handler find_get_route(std::string_view target) {
    static constexpr std::array<std::pair<std::string_view, get_handler>, 9> routes{{
        {"/api/ready", &get_ready},
        {"/api/books", &get_table<books_table>},
        {"/api/movies", &get_table<movies_table>},
        {"/api/config", &get_config},
        {"/api/logs", &get_logs},
        {"/api/snapshots", &get_snapshot_list},
        {"/api/conflicts", &get_conflicts},
        {"/api/data-folder", &get_folder_presence},
        {"/api/notices", &get_notices},
    }};
    return find_route(routes, target);
}

post_handler find_post_route(std::string_view target) {
    static constexpr std::array<std::pair<std::string_view, post_handler>, 12> routes{{
        {"/api/books", &post_table<books_table>},
        {"/api/movies", &post_table<movies_table>},
        {"/api/logs", &post_log},
        {"/api/config", &post_config},
        {"/api/setup", &post_setup},
        {"/api/snapshots", &post_snapshot},
        {"/api/snapshots/restore", &post_restore},
        {"/api/data-folder/inspect", &post_inspect},
        {"/api/data-folder/switch", &post_switch},
        {"/api/data-folder/look-again", &post_look_again},
        {"/api/conflicts/settle", &post_settle_conflicts},
        {"/api/covers/discard", &post_discard_cover},
    }};
    return find_route(routes, target);
}

bool needs_data_folder(std::string_view target, const json& body) {
    const auto text_of = [&body](const char* name) {
        const auto member = body.find(name);
        return member != body.end() && member->is_string() ? member->get<std::string>() : "";
    };
    if (target == "/api/setup") {
        return without_outer_blanks(text_of("dataPath")).empty();
    }
    if (target == "/api/data-folder/switch") {
        return text_of("mode") != "open";
    }
    return target != "/api/data-folder/inspect" && target != "/api/data-folder/look-again" &&
           target != relay_route;
}

std::optional<download_route> find_download_route(std::string_view target) {
    if (target == "/api/export") {
        return download_route{&post_export, export_media_type, export_file_name};
    }
    return std::nullopt;
}

std::optional<file_route> find_get_file_route(std::string_view target) {
    static constexpr std::array<std::pair<std::string_view, get_file_handler>, 1> routes{{
        {"/api/covers/", &get_cover},
    }};
    for (const auto& [prefix, handler] : routes) {
        if (target.starts_with(prefix)) {
            return file_route{handler, target.substr(prefix.size())};
        }
    }
    return std::nullopt;
}

} // namespace quillora
