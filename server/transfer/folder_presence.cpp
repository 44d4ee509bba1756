/*
 * Reports and maintains whether the data folder can be used. presence builds the answer that
 * get_folder_presence writes as text and post_look_again returns, adding the transfer notice only
 * when there is one. post_look_again and ready_data_folder move state.folder_state between
 * missing, unchosen and open.
 */
#include "transfer/folder_presence.hpp"

#include "settings/settings_routes.hpp"
#include "text/json_text.hpp"
#include "transfer/refusal.hpp"

namespace quillora {

using json = nlohmann::ordered_json;

namespace {

const char* state_name(data_folder_state state) {
    switch (state) {
    case data_folder_state::missing:
        return "missing";
    case data_folder_state::unchosen:
        return "unchosen";
    case data_folder_state::open:
        // Open breaks out to the shared return, so any value outside the three listed also reads
        // as open.
        break;
    }
    return "open";
}

json presence(const server_state& state) {
    json answer{{"path", state.data_dir.string()}, {"state", state_name(state.folder_state)}};
    if (!state.transfer_notice.empty()) {
        answer["notice"] = state.transfer_notice;
    }
    return answer;
}

} // namespace

std::string get_folder_presence(const server_state& state) {
    return to_json_text(presence(state));
}

json post_look_again(server_state& state, const json&) {
    std::error_code ec;
    if (state.folder_state == data_folder_state::missing &&
        std::filesystem::is_directory(state.data_dir, ec)) {
        // Only a missing folder that is a directory again is reopened; an unchosen or open state
        // is reported unchanged.
        state.use_data_dir(state.data_dir);
    }
    return presence(state);
}

void ready_data_folder(server_state& state) {
    std::error_code ec;
    // A folder that went away while in use (a drive unplugged) is missing from then on.
    if (state.folder_state == data_folder_state::open &&
        !std::filesystem::is_directory(state.data_dir, ec)) {
        state.folder_state = data_folder_state::missing;
    }
    switch (state.folder_state) {
    // Every request on a missing folder throws here, including the request that just found the
    // folder gone.
    case data_folder_state::missing:
        throw request_refused(refusal_kind::conflict,
                              "The journal folder " + state.data_dir.string() +
                                  " cannot be found; nothing is written until it is back or "
                                  "another folder is chosen");
    case data_folder_state::unchosen:
        // The folder is created before use_data_dir, so it exists by the time it is used.
        create_folder(state.data_dir);
        state.use_data_dir(state.data_dir);
        break;
    case data_folder_state::open:
        break;
    }
}

} // namespace quillora
