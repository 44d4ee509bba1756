/*
 * Serves the snapshot list, taking a snapshot and restoring one, all within state.data_dir.
 * get_snapshots writes its list straight to text and reports uncountable snapshots through
 * left_out. post_restore checks the name's form, that the name is a real folder in the backups
 * folder and that nothing foreign is in it. It then snapshots the journal before restoring.
 */
#include "transfer/snapshot_routes.hpp"

#include "store/snapshots.hpp"
#include "text/json_text.hpp"
#include "transfer/refusal.hpp"

namespace quillora {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

std::string get_snapshots(const server_state& state, std::vector<std::string>& left_out) {
    json answer = json::array();
    for (const snapshot_summary& snapshot : list_snapshots(state.data_dir, left_out)) {
        answer.push_back({{"name", snapshot.name},
                          {"books", snapshot.content.books},
                          {"movies", snapshot.content.movies},
                          {"logs", snapshot.content.logs}});
    }
    return to_json_text(answer);
}

json post_snapshot(server_state& state, const json&) {
    return json{{"name", take_snapshot(state.data_dir)}};
}

json post_restore(server_state& state, const json& body) {
    const std::string& name = required_text(body, "name");
    // The form is checked before the name is joined to a path.
    if (!is_snapshot_name(name)) {
        throw request_refused(refusal_kind::bad_request,
                              "'" + name + "' is not the name of a snapshot");
    }
    const fs::path snapshot = backups_folder(state.data_dir) / name;
    std::error_code ec;
    // symlink_status doesn't follow links, so a link carrying a snapshot's name counts as not
    // found (404).
    if (!fs::is_directory(fs::symlink_status(snapshot, ec))) {
        throw request_refused(refusal_kind::not_found, "there is no snapshot " + name + " in " +
                                                           backups_folder(state.data_dir).string());
    }
    if (const auto reason = foreign_part_of(snapshot)) {
        throw request_refused(refusal_kind::conflict, *reason);
    }
    // The current journal is snapshotted first and that name is returned, so the restore itself
    // can be undone by restoring it.
    const std::string before = take_snapshot(state.data_dir);
    const std::vector<std::string> skipped = restore_snapshot(state.data_dir, snapshot, before);
    json answer{{"success", true}, {"snapshot", before}};
    if (!skipped.empty()) {
        answer["skipped"] = skipped;
    }
    return answer;
}

} // namespace quillora
