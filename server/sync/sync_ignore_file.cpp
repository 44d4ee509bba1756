/*
 * Creates the sync tool's ignore file through a staged file put in place, never replacing one
 * already there.
 */
#include "sync/sync_ignore_file.hpp"

#include "store/staged_file.hpp"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>

namespace quillora {

void write_sync_ignore_file(const std::filesystem::path& data_dir) {
    const std::filesystem::path file = data_dir / ".stignore";
    struct stat existing;
    // lstat, so a link named .stignore counts as present and is not followed.
    if (::lstat(file.c_str(), &existing) == 0) {
        return;
    }
    if (errno != ENOENT) {
        throw std::runtime_error("cannot read " + file.string() + ": " + std::strerror(errno));
    }
    staged_file staged(file);
    staged.write(sync_ignore_text);
    staged.flush();
    staged.close();
    try {
        // On failure, a file now present means another writer got there first; only its absence
        // rethrows.
        staged.put_in_place(false);
    } catch (const std::runtime_error&) {
        // Another program wrote one meanwhile; that one stays.
        if (::lstat(file.c_str(), &existing) != 0) {
            throw;
        }
    }
    sync_folder(data_dir);
}

} // namespace quillora
