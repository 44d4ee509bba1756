// A file written under a temporary name beside the file it becomes, and put in its place by
// a rename: a crash at any instant leaves the old file or the new one, never a part of
// either. A server killed while writing leaves only the temporary file, which bears a name
// of temporary_files and is removed at the next start.
#pragma once

#include "store/own_writes.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillora {

class staged_file {
public:
    // Creates the temporary file beside `link_or_target`. A target that is a symbolic link
    // is replaced where the link leads, and the link is kept. The file gets `mode` when
    // given, else the permissions of the file it replaces, else the default ones. Throws
    // std::runtime_error naming the target when the file can't be created.
    explicit staged_file(const std::filesystem::path& link_or_target,
                         std::optional<std::filesystem::perms> mode = std::nullopt);
    staged_file(staged_file&& other) noexcept;
    staged_file(const staged_file&) = delete;
    staged_file& operator=(const staged_file&) = delete;
    staged_file& operator=(staged_file&&) = delete;
    // Removes the temporary file unless it was put in place.
    ~staged_file();

    // The file it becomes, links resolved.
    const std::filesystem::path& target() const { return target_; }
    // The name the bytes are written under until put in place.
    const std::string& temporary() const { return temporary_; }

    void write(std::string_view bytes);
    // Flushes the bytes to disk (fsync).
    void flush();
    void close();
    // Renames the temporary file to the target: over an existing file when `replace`, else
    // only where nothing bears the target's name yet, and records it as the server's own
    // (own_writes) unless `record_as_own` is false. The folder is not flushed.
    void put_in_place(bool replace, bool record_as_own = true);

private:
    std::filesystem::path target_;
    std::string temporary_;
    int fd_ = -1;
    own_writes::file_identity identity_{};
    bool in_place_ = false;
};

// Renames `from` to `to` unless an entry bears that name (then fails with EEXIST), as
// rename(2) does otherwise: 0, or -1 with errno set.
int rename_unless_taken(const char* from, const char* to);

// Flushes a folder's entries (a rename, a new or removed file) to disk; the empty path is the
// working folder. A folder that can't be opened is left as it is: the files in it were
// flushed already.
void sync_folder(const std::filesystem::path& folder);

} // namespace quillora
