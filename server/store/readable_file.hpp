// A data file opened for reading, checked by its descriptor rather than its path, which may
// change after a check of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace quillora {

class readable_file {
public:
    // Opens without blocking: a FIFO opens at once rather than waiting for a writer that may
    // never come. With `follow_links` false, a symbolic link is refused, not followed.
    // Throws std::runtime_error naming the file when it can't be opened.
    explicit readable_file(const std::filesystem::path& file, bool follow_links = true);
    readable_file(const readable_file&) = delete;
    readable_file& operator=(const readable_file&) = delete;
    ~readable_file();

    struct regular_file_status {
        std::uintmax_t size;
        std::filesystem::perms permissions;
    };
    // The size and permissions of a regular file; throws naming the file for a FIFO, a
    // device, a folder or anything else.
    regular_file_status require_regular() const;

    // Reads up to `size` bytes into `into`; 0 at the end. Throws naming the file.
    std::size_t read_some(char* into, std::size_t size);

private:
    std::filesystem::path file_;
    int fd_;
};

} // namespace quillora
