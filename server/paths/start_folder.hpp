// Which data directory the server starts on, and whether it may be used yet.
#pragma once

#include "paths/server_state.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace quillora {

struct start_folder {
    std::filesystem::path dir;
    data_folder_state state = data_folder_state::open;
    // The default beside the program can't be made, so the per-user folder stands in.
    bool fell_back = false;
};

// Whether `folder` holds a journal (books.csv, movies.csv or logs/) or settings naming a user:
// a folder someone chose already.
bool holds_journal(const std::filesystem::path& folder);

// The folder as choose_data_dir picks it, and its state, without creating anything. A folder
// the bootstrap file names is open when it is there and missing when not. A folder from the
// command line, or the default, is open when it holds a journal, else unchosen: setup offers
// it. When the default can't be made (a read-only installation), `fallback` takes its place.
start_folder find_start_folder(const std::optional<std::string>& from_command_line,
                               const std::optional<std::string>& saved,
                               const std::filesystem::path& default_dir,
                               const std::filesystem::path& fallback);

} // namespace quillora
