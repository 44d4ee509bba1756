// Whether the data folder is there to use: GET /api/data-folder, POST
// /api/data-folder/look-again, and the check before a request reads or writes the folder.
#pragma once

#include "paths/server_state.hpp"

#include <nlohmann/json.hpp>
#include <string>

namespace quillora {

// {"path": <the data folder>, "state": "open" | "missing" | "unchosen"}; while unchosen, the
// path is the folder setup offers.
std::string get_folder_presence(const server_state& state);

// Looks for a missing data folder again and opens it when it is back; answers as
// get_folder_presence.
nlohmann::ordered_json post_look_again(server_state& state, const nlohmann::ordered_json& body);

// Readies the data folder for a request that reads or writes it. A missing folder, also one
// that went away while in use, is never recreated: the request is refused (409) naming it. While
// none was chosen, such a request (one made straight to the server; the page sets up first) chooses
// the folder offered, which is then created. Throws std::runtime_error naming the folder when it
// can't be created.
void ready_data_folder(server_state& state);

} // namespace quillora
