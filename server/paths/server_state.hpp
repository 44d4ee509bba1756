// What the data server holds between requests: where the data lives and who it is.
#pragma once

#include "store/whole_work_record.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace quillora {

// Whether the data directory is there to use. `missing`: the folder the bootstrap file names
// is not there (renamed, on a drive not plugged in, not synchronised yet) and is never
// recreated unasked. `unchosen`: no folder was chosen yet; data_dir is the one setup offers,
// and nothing is written into it until a folder is chosen.
enum class data_folder_state { open, missing, unchosen };

struct server_state {
    std::filesystem::path data_dir;
    std::filesystem::path env_file; // always `.env` inside data_dir
    std::filesystem::path web_root; // the page folder every file request is answered from
    unsigned short port = 8888;
    // Handed over by the shell that started the server (QUILLORA_LAUNCH_SECRET), answered on
    // the readiness route; empty when the server was started without one.
    std::string launch_secret;
    data_folder_state folder_state = data_folder_state::open;
    // What this start finished or undid of work a killed server left unfinished, for the page
    // to tell the user.
    std::vector<work_notice> start_notices;
    // What the start did to a copy or move of the journal a kill interrupted, for the page;
    // empty when there was none.
    std::string transfer_notice;

    // The origin the window loads the page from; named in every answer.
    std::string origin() const { return "http://localhost:" + std::to_string(port); }

    // Switches to `dir`, a folder that is there or about to be made.
    void use_data_dir(std::filesystem::path dir) {
        data_dir = std::move(dir);
        env_file = data_dir / ".env";
        folder_state = data_folder_state::open;
    }
};

} // namespace quillora
