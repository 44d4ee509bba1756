// Many files written at once, fast, each still replaced atomically. Every file goes to a
// temporary name beside its target without a flush of its own; commit then flushes each
// file system once (one syncfs rather than an fsync per file, which costs a journal commit
// each), renames every file into place and flushes each folder. A crash before the renames
// leaves only temporary files, removed at the next start; a crash during them leaves some
// targets new and the others as they were, none of them in part.
#pragma once

#include "store/staged_file.hpp"
#include "store/whole_work_record.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillora {

// Where a batch writes: into the watched data folder, each file then recorded as the
// server's own (own_writes), or where no watcher looks (a snapshot), which needs no record.
enum class batch_target { watched, unwatched };

class file_batch {
public:
    explicit file_batch(batch_target target = batch_target::watched) : target_(target) {}

    // Makes the batch one piece of work that lands whole: a record of it in `record_folder`
    // lets the next start finish the renames a kill cut short, or tell that nothing was put
    // in place. `description` names the work in that start's notice. Call before any add.
    void land_whole(const std::filesystem::path& record_folder, std::string description);

    // Stages `bytes` to replace `target` (or create it). Its folder must exist; a link is
    // replaced where it leads and an existing file keeps its permissions, as
    // replace_file_atomically does.
    void add(const std::filesystem::path& target, std::string_view bytes);

    // Stages a copy of `source`, which must be a regular file (a link is refused), byte for
    // byte and with its permissions, for `target`, which must not exist at commit.
    void add_copy(const std::filesystem::path& target, const std::filesystem::path& source);

    // Flushes, renames and flushes the folders. Throws std::runtime_error naming the file
    // that failed; the files renamed before it stay in place (see placed()), the others are
    // left as they were.
    void commit();

    // Removes the temporary files of what was not put in place.
    void discard() { staged_.clear(); }

    // The targets put in place so far, in the order they were added.
    const std::vector<std::filesystem::path>& placed() const { return placed_; }

private:
    struct pending {
        staged_file file;
        bool replace;
    };
    batch_target target_;
    std::unique_ptr<whole_work_record> record_;
    std::vector<pending> staged_;
    std::vector<std::filesystem::path> placed_;
    std::vector<char> copy_buffer_;
};

} // namespace quillora
