/*
 * Serves the inspect and switch routes for another data folder. named_folder turns the body's path
 * into a folder and refuses one that is a file. post_inspect only takes an inventory of that
 * folder. post_switch either opens it in place or, through copy_journal, checks that the two
 * folders are apart and that the target holds no journal and no clashing name. copy_journal then
 * fills a transfer_record and hands it to transfer_journal. Every refusal is thrown as
 * request_refused, so the router answers 400 or 409 rather than 500.
 */
#include "transfer/data_folder_routes.hpp"

#include "settings/settings_routes.hpp"
#include "store/file_io.hpp"
#include "store/journal_inventory.hpp"
#include "transfer/journal_transfer.hpp"
#include "transfer/refusal.hpp"

namespace quillora {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

// The folder the body's `path` names, read by the rules of /api/setup.
fs::path named_folder(const json& body) {
    const std::string& path = required_text(body, "path");
    std::string folder;
    try {
        // A runtime_error from data_folder_named becomes a 400, so a bad path is reported as the
        // caller's mistake.
        folder = data_folder_named(path);
    } catch (const std::runtime_error& error) {
        throw request_refused(refusal_kind::bad_request, error.what());
    }
    if (folder.empty()) {
        throw request_refused(refusal_kind::bad_request, "'path' names no folder");
    }
    // A failing status is not an error here: a folder that doesn't exist yet is accepted, and only
    // something other than a folder at that place is refused.
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (fs::exists(status) && !fs::is_directory(status)) {
        throw request_refused(refusal_kind::bad_request, folder + " is not a folder");
    }
    return folder;
}

bool one_inside_the_other(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    // Both sides are made absolute and resolved as far as they exist, so a relative or linked
    // spelling of the same folder compares equal.
    const fs::path real_a = fs::weakly_canonical(fs::absolute(a), ec);
    const fs::path real_b = fs::weakly_canonical(fs::absolute(b), ec);
    return real_a == real_b || lies_inside(real_a, real_b) || lies_inside(real_b, real_a);
}

// Copies the journal into `folder` and switches to it; with `move`, then takes the old folder
// away. Returns how many files (and links) it copied.
std::size_t copy_journal(server_state& state, const std::string& data_path, const fs::path& folder,
                         const std::string& user_name, bool move) {
    const fs::path old = state.data_dir;
    // Equal folders and nesting in either direction are refused (409) before anything is listed or
    // written.
    if (one_inside_the_other(old, folder)) {
        throw request_refused(refusal_kind::conflict, "the journal in " + old.string() +
                                                          " can't go to " + folder.string() +
                                                          ": one folder lies inside the other");
    }
    if (take_inventory(folder).journal) {
        throw request_refused(refusal_kind::conflict, folder.string() + " holds a journal already");
    }
    transfer_record record;
    record.move = move;
    record.from = old;
    record.to = folder;
    record.data_path = data_path;
    record.user_name = user_name;
    // The listing is taken once and kept in the record, so the name check, the copy and any
    // take-back after a failure all work on the same set of names.
    record.listing = list_folder(old);
    // The first listed name already present in the target refuses the whole copy before any file
    // is written.
    if (const auto taken = first_taken_name(folder, record.listing)) {
        throw request_refused(refusal_kind::conflict, taken->string() + " is there already");
    }
    return transfer_journal(state, std::move(record));
}

} // namespace

json post_inspect(server_state&, const json& body) {
    const fs::path folder = named_folder(body);
    const journal_inventory found = take_inventory(folder);
    return json{{"path", folder.string()},    {"exists", found.exists},  {"books", found.books},
                {"movies", found.movies},     {"logs", found.logs},      {"covers", found.covers},
                {"settings", found.settings}, {"journal", found.journal}};
}

json post_switch(server_state& state, const json& body) {
    const std::string& data_path = required_text(body, "path");
    const std::string& mode = required_text(body, "mode");
    if (mode != "open" && mode != "copy" && mode != "move") {
        throw request_refused(refusal_kind::bad_request,
                              "'mode' must be \"open\", \"copy\" or \"move\", not '" + mode + "'");
    }
    const std::string user_name = user_name_in(body);
    const fs::path folder = named_folder(body);
    // Read before either branch runs, because a copy or a move points the state at the new folder.
    const fs::path old = state.data_dir;
    // Stays 0 for "open", which copies nothing.
    std::size_t files = 0;
    if (mode == "open") {
        open_data_folder(state, data_path, folder, user_name);
    } else {
        files = copy_journal(state, data_path, folder, user_name, mode == "move");
    }
    return json{
        {"success", true}, {"dataPath", data_path}, {"oldPath", old.string()}, {"files", files}};
}

} // namespace quillora
