// What the data server holds between requests: where the data lives and who it is.
#pragma once

#include <filesystem>
#include <string>

namespace quillora {

struct server_state {
    std::filesystem::path data_dir;
    std::filesystem::path env_file; // always `.env` inside data_dir
    std::filesystem::path web_root; // the page folder every file request is answered from
    unsigned short port = 8888;
    // Handed over by the shell that started the server (QUILLORA_LAUNCH_SECRET), answered on
    // the readiness route; empty when the server was started without one.
    std::string launch_secret;

    // The origin the window loads the page from; named in every answer.
    std::string origin() const { return "http://localhost:" + std::to_string(port); }

    void use_data_dir(std::filesystem::path dir) {
        data_dir = std::move(dir);
        env_file = data_dir / ".env";
    }
};

} // namespace quillora
