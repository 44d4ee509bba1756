/*
 * Builds a zip of the journal in memory. memory_archive puts a libzip archive over a buffer
 * source, and the free functions add the entry tables, .env when asked, and the logs and covers
 * trees. finish closes the archive and returns the buffer's bytes, so a failure to read a file
 * shows up there. With no entries, the fixed end record is returned instead.
 */
#include "store/journal_zip.hpp"

#include "store/folder_walk.hpp"
#include "store/followed_folder.hpp"
#include "store/table_store.hpp"

#include <memory>
#include <stdexcept>
#include <string_view>
#include <zip.h>

namespace quillora {

namespace fs = std::filesystem;

namespace {

// What an archive without a single entry is: its end record alone.
constexpr std::string_view empty_archive{"PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22};

struct source_release {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using source_handle = std::unique_ptr<zip_source_t, source_release>;

// Discarding rather than closing means an archive dropped by an exception writes nothing.
struct archive_release {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using archive_handle = std::unique_ptr<zip_t, archive_release>;

std::runtime_error zip_failure(const std::string& what, zip_error_t* error) {
    return std::runtime_error(what + ": " + zip_error_strerror(error));
}

// An error record of libzip's for one call, its text freed with it.
struct call_error {
    zip_error_t error;
    call_error() { zip_error_init(&error); }
    call_error(const call_error&) = delete;
    call_error& operator=(const call_error&) = delete;
    ~call_error() { zip_error_fini(&error); }
};

// An archive built in memory; files are read when it is closed.
class memory_archive {
public:
    explicit memory_archive(const fs::path& data_dir) : data_dir_(data_dir) {
        call_error failure;
        // An empty buffer source with nothing to free; ZIP_TRUNCATE below starts an empty archive
        // on it.
        buffer_.reset(zip_source_buffer_create(nullptr, 0, 0, &failure.error));
        if (!buffer_) {
            throw zip_failure("cannot start the zip of " + data_dir_.string(), &failure.error);
        }
        // After this, buffer_ and the archive each hold a reference, so closing the archive in
        // finish leaves the buffer readable.
        archive_.reset(zip_open_from_source(buffer_.get(), ZIP_TRUNCATE, &failure.error));
        if (!archive_) {
            throw zip_failure("cannot start the zip of " + data_dir_.string(), &failure.error);
        }
        // The archive takes a reference of its own, given up when it is closed or discarded.
        zip_source_keep(buffer_.get());
    }

    // Adds `file` under `name`, stored as it is or deflated.
    void add(const std::string& name, const fs::path& file, bool compress) {
        call_error failure;
        zip_source_t* source = zip_source_file_create(file.c_str(), 0, 0, &failure.error);
        if (source == nullptr) {
            throw zip_failure("cannot add " + file.string() + " to the zip", &failure.error);
        }
        const zip_int64_t index = zip_file_add(archive_.get(), name.c_str(), source, 0);
        // When zip_file_add fails the archive has not taken the source, so it is freed here; on
        // success the archive owns it.
        if (index < 0) {
            zip_source_free(source);
            throw zip_failure("cannot add " + file.string() + " to the zip",
                              zip_get_error(archive_.get()));
        }
        // Covers pass false and are stored as they are; logs keep libzip's default method. index
        // is the entry just added.
        if (!compress) {
            zip_set_file_compression(archive_.get(), static_cast<zip_uint64_t>(index), ZIP_CM_STORE,
                                     0);
        }
        ++entries_;
    }

    // Writes the archive, reading every file added, and returns its bytes.
    std::string finish() {
        // No close happens here; archive_ discards the unused archive when memory_archive goes
        // away.
        if (entries_ == 0) {
            return std::string(empty_archive);
        }
        if (zip_close(archive_.get()) != 0) {
            throw zip_failure("cannot write the zip of " + data_dir_.string(),
                              zip_get_error(archive_.get()));
        }
        // A successful zip_close frees the archive, so the handle lets go instead of discarding it
        // again.
        archive_.release();
        zip_source_t* buffer = buffer_.get();
        zip_stat_t written;
        // The buffer is opened and stat'ed to get the written size, then read into a string of
        // exactly that size.
        if (zip_source_open(buffer) != 0 || zip_source_stat(buffer, &written) != 0) {
            throw zip_failure("cannot read the zip of " + data_dir_.string(),
                              zip_source_error(buffer));
        }
        std::string bytes(written.size, '\0');
        const zip_int64_t got = zip_source_read(buffer, bytes.data(), bytes.size());
        zip_source_close(buffer);
        // A short read throws rather than returning a truncated archive.
        if (got != static_cast<zip_int64_t>(bytes.size())) {
            throw std::runtime_error("cannot read the zip of " + data_dir_.string());
        }
        return bytes;
    }

private:
    fs::path data_dir_;
    source_handle buffer_;
    archive_handle archive_;
    std::size_t entries_ = 0;
};

// A single file of the data directory, links followed as its readers follow them.
void add_single_file(memory_archive& archive, const fs::path& data_dir, std::string_view name) {
    // existing_file throws on a dangling link, so a broken table link fails the zip, while a
    // missing table is simply left out.
    const auto file = existing_file(data_dir / name);
    if (!file) {
        return;
    }
    std::error_code ec;
    if (!fs::is_regular_file(*file, ec)) {
        throw std::runtime_error("cannot read " + (data_dir / name).string() +
                                 ": not a regular file");
    }
    archive.add(std::string(name), *file, true);
}

void add_folder(memory_archive& archive, const fs::path& data_dir, std::string_view name,
                bool compress) {
    const fs::path folder = data_dir / name;
    const auto real_folder = followed_folder(data_dir, name);
    if (!real_folder) {
        return;
    }
    walk_folder(folder, [&](const fs::directory_entry& entry) {
        // Names are relative to the data folder with forward slashes, e.g. logs/books/a.md; a link
        // to a file outside the real folder is skipped.
        if (const auto file = file_inside(entry, *real_folder)) {
            archive.add(entry.path().lexically_relative(data_dir).generic_string(), *file,
                        compress);
        }
    });
}

} // namespace

std::string journal_zip(const fs::path& data_dir, bool include_settings) {
    memory_archive archive(data_dir);
    // Each entry table's file goes in at the top level, then .env only when include_settings is
    // set.
    for (const table_kind* kind : entry_tables) {
        add_single_file(archive, data_dir, kind->file_name);
    }
    if (include_settings) {
        add_single_file(archive, data_dir, ".env");
    }
    add_folder(archive, data_dir, "logs", true);
    add_folder(archive, data_dir, "covers", false);
    return archive.finish();
}

} // namespace quillora
