// The server's request router, built as the server builds it but on folders of a scratch
// folder, so that a fuzzer can drive it without sockets.
#pragma once

#include "http/request_router.hpp"
#include "paths/server_state.hpp"
#include "relay/ai_relay.hpp"
#include "relay/cover_download.hpp"
#include "temporary_folder.hpp"

#include <boost/asio/io_context.hpp>
#include <filesystem>
#include <string_view>

namespace quillora::fuzz {

// The port the router's state names; requests must name it in their Host header.
inline constexpr unsigned short scratch_port = 8888;

class scratch_router {
public:
    // Lays out the scratch folder: home (also HOME and XDG_CONFIG_HOME, for the bootstrap
    // file), data (the journal) and page (the page folder), with a file beside the page
    // folder that no answer may ever show.
    scratch_router();

    request_router& router() { return router_; }
    server_state& state() { return state_; }
    const std::filesystem::path& root() const { return scratch_.path(); }

    // Gives the data directory back its first files, so that every input starts from the
    // same journal and a crash replays from its input alone.
    void reset_data();

    // The text of the file outside the page folder. Answers quote request text only as
    // escaped HTML (or in headers), so its markup shows in an answer body only when the
    // file itself is served.
    static constexpr std::string_view outside_text = "<p>outside the page folder</p>";

private:
    testing::temporary_folder scratch_;
    server_state state_;
    boost::asio::io_context io_;
    ai_relay relay_;
    cover_downloads covers_;
    journal_sync sync_;
    request_router router_;
};

} // namespace quillora::fuzz
