// Which names in the data folder the watcher cares about, and for which part of the journal.
#pragma once

#include "sync/change_parts.hpp"

#include <string_view>

namespace quillora {

enum class watched_place {
    top, // the data folder itself
    logs // logs/ and every folder below it
};

// Whether `name` is a file in the middle of a write, by this server
// (`.<name>.quillora-tmp-XXXXXX`) or by Syncthing (`.syncthing.<name>.tmp`,
// `~syncthing~<name>.tmp`): only its rename into place is a change.
bool is_write_in_progress(std::string_view name);

// The parts a change to the file `name` in `place` touches; none for a file nobody reads
// there (backups, covers, settled conflict copies, the sync tool's own files).
change_parts parts_of_file(watched_place place, std::string_view name);

// Whether the folder `name` in `place` is watched: logs/ and the folders below it.
bool is_watched_folder(watched_place place, std::string_view name);

} // namespace quillora
