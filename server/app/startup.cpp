#include "app/startup.hpp"

#include "app/command_line.hpp"
#include "app/open_file_limit.hpp"
#include "http/listener.hpp"
#include "http/request_router.hpp"
#include "paths/data_dir.hpp"
#include "paths/platform_paths.hpp"
#include "paths/server_state.hpp"
#include "paths/start_folder.hpp"
#include "relay/ai_relay.hpp"
#include "relay/cover_download.hpp"
#include "store/followed_folder.hpp"
#include "store/temporary_files.hpp"
#include "store/whole_work_record.hpp"
#include "sync/journal_sync.hpp"
#include "transfer/journal_transfer.hpp"

#include <boost/asio/io_context.hpp>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <malloc.h>
#include <optional>

namespace quillora {

namespace fs = std::filesystem;

namespace {

constexpr const char* launch_secret_variable = "QUILLORA_LAUNCH_SECRET";

// Read once and removed from the environment, so no program the server starts inherits it.
std::string take_launch_secret() {
    const char* value = std::getenv(launch_secret_variable);
    std::string secret = value != nullptr ? value : "";
    ::unsetenv(launch_secret_variable);
    return secret;
}

server_state prepare_state(const command_line& options) {
    const fs::path default_dir = platform::executable_folder().parent_path() / "quillora_data";
    const start_folder start =
        find_start_folder(options.data_dir, get_saved_data_path(platform::bootstrap_file()),
                          default_dir, platform::user_data_folder());
    // An installed application's folder is read-only; the default then moves to the user's
    // own data folder. A directory the user chose is never swapped for another.
    if (start.fell_back) {
        std::cout << "Default data directory " << default_dir.string()
                  << " can't be created; using " << start.dir.string() << " instead" << std::endl;
    }
    server_state state;
    state.port = options.port;
    state.web_root = fs::current_path();
    state.launch_secret = take_launch_secret();
    state.use_data_dir(start.dir);
    state.folder_state = start.state;
    return state;
}

// A restore or bulk import that a kill cut short is finished (or found never begun) before
// the temporary files it staged are removed; the page hears which.
void finish_interrupted_whole_work(server_state& state) {
    if (state.folder_state != data_folder_state::open) {
        return;
    }
    state.start_notices = finish_interrupted_work(state.data_dir);
    for (const work_notice& notice : state.start_notices) {
        std::cout << notice.text << std::endl;
    }
}

// A server killed while writing leaves its temporary file beside the file it replaced, or
// a snapshot's unfinished folder; the folders it writes are cleared of them before it
// serves. Logs and snapshots lie at any depth of their folders.
void remove_leftover_temporary_files(const server_state& state) {
    for (const fs::path& folder :
         {state.data_dir, state.data_dir / "covers", platform::bootstrap_file().parent_path()}) {
        remove_temporary_files(folder);
    }
    // logs/ leading into or above the data folder holds none of the journal's own.
    if (const auto logs = followed_folder(state.data_dir, "logs")) {
        remove_temporary_files_below(*logs);
    }
    remove_temporary_files_below(state.data_dir / "backups");
}

// A copy or move of the journal a kill interrupted is finished or taken back before the
// server serves, and the user is told.
void settle_interrupted_transfer(server_state& state) {
    state.transfer_notice = settle_unfinished_transfer(state);
    if (!state.transfer_notice.empty()) {
        std::cout << state.transfer_notice << std::endl;
    }
}

// The window asks for localhost, which a web view may try on ::1 before 127.0.0.1: the server
// holds the port there too, so that no other program answers in its place. A computer without
// IPv6 has no ::1, and then only 127.0.0.1 is needed.
std::optional<listener> listen_on_ipv6_loopback(boost::asio::io_context& io, unsigned short port,
                                                request_router& router) {
    std::optional<listener> v6;
    try {
        v6.emplace(io, boost::asio::ip::address_v6::loopback(), port, router);
    } catch (const port_taken&) {
        throw;
    } catch (const std::exception&) {
        // No ::1 here (IPv6 turned off): nothing can be reached there either.
    }
    return v6;
}

// Answers of a few megabytes are built for every request. Returning their memory to the
// system after each one would make the next request fault every page in anew, which costs
// more than building the answer; so freed memory stays with the process for reuse.
void keep_freed_memory() {
    ::mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    ::mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
}

} // namespace

int run_server(int argc, const char* const argv[]) {
    const command_line_result command = read_command_line(argc, argv);
    if (!command.options) {
        return command.exit_status;
    }
    keep_freed_memory();
    raise_open_file_limit();
    try {
        server_state state = prepare_state(*command.options);
        boost::asio::io_context io(1);
        const relay_settings outside = relay_settings::from_environment();
        ai_relay relay(io.get_executor(), outside);
        cover_downloads covers(io.get_executor(), outside);
        journal_sync sync(io.get_executor());
        request_router router(state, relay, covers, sync);
        // The port is taken first: a server that can't have it (another Quillora may be
        // serving this very folder) touches no file and never says it is running.
        listener server(io, boost::asio::ip::address_v4::loopback(), state.port, router);
        std::optional<listener> server_v6 = listen_on_ipv6_loopback(io, state.port, router);
        settle_interrupted_transfer(state);
        finish_interrupted_whole_work(state);
        remove_leftover_temporary_files(state);
        if (state.folder_state == data_folder_state::open) {
            sync.follow(state.data_dir);
        }
        std::cout << "🍷 Quillora running at " << state.origin() << "\n"
                  << "📁 Data directory: " << state.data_dir.string() << std::endl;
        if (state.folder_state == data_folder_state::missing) {
            std::cerr << "quillora-server: the journal folder " << state.data_dir.string()
                      << " cannot be found; nothing is written until it is back or another "
                         "folder is chosen"
                      << std::endl;
        }
        server.start();
        if (server_v6) {
            server_v6->start();
        }
        io.run();
    } catch (const port_taken& error) {
        std::cerr << "quillora-server: " << error.what() << std::endl;
        return port_taken_status;
    } catch (const std::exception& error) {
        std::cerr << "quillora-server: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}

} // namespace quillora
