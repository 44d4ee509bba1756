/*
 * Implements file_batch. add and add_copy each write a staged_file beside its target and close it
 * without a flush. commit flushes each file system once and writes the whole-work record when
 * land_whole was called. It then renames every staged file into place in the order added, flushes
 * each target folder and marks the record finished. placed_ grows with each rename, so a failure
 * midway leaves it listing exactly what landed.
 */
#include "store/file_batch.hpp"

#include "store/readable_file.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace quillora {

namespace fs = std::filesystem;

namespace {

// Flushes everything written to the file system that holds `folder`.
void sync_file_system(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // errno is saved before close, because close could change it, so the message reports the open
    // or syncfs failure.
    if (fd < 0 || ::syncfs(fd) != 0) {
        const int error = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        throw std::runtime_error("cannot flush the files written in " + folder.string() + ": " +
                                 std::strerror(error));
    }
    ::close(fd);
}

// One folder of each file system the targets lie on.
std::vector<fs::path> one_folder_per_file_system(const std::set<fs::path>& folders) {
    // st_dev identifies the file system, so folders on the same device cost one syncfs; with a
    // sorted set, the first folder in path order is the one chosen.
    std::set<dev_t> seen;
    std::vector<fs::path> chosen;
    for (const fs::path& folder : folders) {
        struct stat info;
        if (::stat(folder.c_str(), &info) != 0) {
            throw std::runtime_error("cannot read " + folder.string() + ": " +
                                     std::strerror(errno));
        }
        if (seen.insert(info.st_dev).second) {
            chosen.push_back(folder);
        }
    }
    return chosen;
}

} // namespace

void file_batch::land_whole(const fs::path& record_folder, std::string description) {
    record_ = std::make_unique<whole_work_record>(record_folder, std::move(description));
}

void file_batch::add(const fs::path& target, std::string_view bytes) {
    staged_file file(target);
    file.write(bytes);
    file.close();
    // true: at commit this file may replace an existing target.
    staged_.push_back({std::move(file), true});
}

void file_batch::add_copy(const fs::path& target, const fs::path& source) {
    try {
        // false: links are not followed, so a source that is a link is refused, and
        // require_regular supplies the permissions the copy gets.
        readable_file from(source, false);
        staged_file file(target, from.require_regular().permissions);
        // One buffer, held by the batch, is reused for every copy in it.
        copy_buffer_.resize(256 * 1024);
        while (const std::size_t got = from.read_some(copy_buffer_.data(), copy_buffer_.size())) {
            file.write({copy_buffer_.data(), got});
        }
        file.close();
        // false: the copy is put in place without replacing, since its target must not exist at
        // commit.
        staged_.push_back({std::move(file), false});
    } catch (const std::runtime_error& error) {
        // Any failure is wrapped so that the message names both the source and the target.
        throw std::runtime_error("cannot copy " + source.string() + " to " + target.string() +
                                 ": " + error.what());
    }
}

void file_batch::commit() {
    std::set<fs::path> folders;
    for (const pending& each : staged_) {
        folders.insert(each.file.target().parent_path());
    }
    // Flushing the content before any rename means no target can be renamed to a file whose bytes
    // are not yet on disk.
    for (const fs::path& folder : one_folder_per_file_system(folders)) {
        sync_file_system(folder);
    }
    // The record lists every rename before the first one happens, so a restart after a kill can
    // finish them.
    if (record_) {
        std::vector<std::pair<fs::path, fs::path>> renames;
        renames.reserve(staged_.size());
        for (const pending& each : staged_) {
            renames.emplace_back(each.file.temporary(), each.file.target());
        }
        record_->commit_to(renames);
    }
    for (pending& each : staged_) {
        // Only a batch into the watched folder asks put_in_place to record the file as the
        // server's own write.
        each.file.put_in_place(each.replace, target_ == batch_target::watched);
        placed_.push_back(each.file.target());
    }
    // Flushing the folders after all renames makes the renames themselves durable.
    for (const fs::path& folder : folders) {
        sync_folder(folder);
    }
    if (record_) {
        // The record is marked finished only after the folders are flushed, so a kill before that
        // point still leaves it for the next start.
        record_->finished();
    }
}

} // namespace quillora
