/*
 * Wraps a POSIX file descriptor for reading: the constructor opens it and the destructor closes
 * it. The type and size check works on the open descriptor, so it describes the file actually
 * opened rather than whatever the path names later. Callers open the file, call require_regular,
 * then call read_some until it returns 0. Every error carries the path and the strerror text.
 */
#include "store/readable_file.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quillora {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what, const fs::path& path, int error) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

} // namespace

readable_file::readable_file(const fs::path& file, bool follow_links)
    : file_(file), fd_(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC |
                                                (follow_links ? 0 : O_NOFOLLOW))) {
    if (fd_ < 0) {
        fail("cannot open", file_, errno);
    }
}

readable_file::~readable_file() {
    ::close(fd_);
}

readable_file::regular_file_status readable_file::require_regular() const {
    struct stat info;
    if (::fstat(fd_, &info) != 0) {
        fail("cannot read", file_, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        throw std::runtime_error("cannot read " + file_.string() + ": not a regular file");
    }
    // Masking with 07777 keeps the permission bits and drops the file-type bits.
    return {static_cast<std::uintmax_t>(info.st_size), fs::perms(info.st_mode & 07777)};
}

std::size_t readable_file::read_some(char* into, std::size_t size) {
    for (;;) {
        // A read interrupted by a signal is retried. A return of 0 means end of file.
        const ssize_t got = ::read(fd_, into, size);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            fail("cannot read", file_, errno);
        }
    }
}

} // namespace quillora
