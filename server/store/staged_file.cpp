#include "store/staged_file.hpp"

#include "store/temporary_files.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace quillora {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what, const fs::path& path, int error) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

mode_t default_file_mode() {
    // umask can only be read by setting it; it is read once, while the server has one thread.
    static const mode_t mask = [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
    }();
    return 0666 & ~mask;
}

// Where the file for `link_or_target` lies, and the permissions it gets. A file kept elsewhere
// through a symbolic link stays there and the link stays a link: the file the link leads to
// is the one replaced. An existing file keeps its permissions unless others are requested.
std::pair<fs::path, mode_t> place_and_mode(const fs::path& link_or_target,
                                           std::optional<fs::perms> requested) {
    fs::path target = link_or_target;
    struct stat existing;
    bool exists = ::lstat(target.c_str(), &existing) == 0;
    if (exists && S_ISLNK(existing.st_mode)) {
        std::error_code ec;
        if (fs::path resolved = fs::canonical(link_or_target, ec); !ec) {
            target = std::move(resolved);
        }
        exists = ::stat(target.c_str(), &existing) == 0;
    }
    if (requested) {
        return {target, static_cast<mode_t>(*requested)};
    }
    return {target, exists ? existing.st_mode & 07777 : default_file_mode()};
}

} // namespace

staged_file::staged_file(const fs::path& link_or_target, std::optional<fs::perms> mode) {
    mode_t final_mode;
    std::tie(target_, final_mode) = place_and_mode(link_or_target, mode);
    temporary_ =
        (target_.parent_path() / temporary_name_template(target_.filename().string())).string();
    fd_ = ::mkstemp(temporary_.data());
    if (fd_ < 0) {
        fail("cannot create a temporary file for", target_, errno);
    }
    struct stat created;
    if (::fchmod(fd_, final_mode) != 0 || ::fstat(fd_, &created) != 0) {
        const int error = errno;
        ::close(fd_);
        ::unlink(temporary_.c_str());
        fail("cannot prepare", temporary_, error);
    }
    identity_ = {created.st_dev, created.st_ino};
}

staged_file::staged_file(staged_file&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::move(other.temporary_)),
      fd_(std::exchange(other.fd_, -1)), identity_(other.identity_),
      in_place_(std::exchange(other.in_place_, true)) {}

staged_file::~staged_file() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!in_place_) {
        ::unlink(temporary_.c_str());
    }
}

void staged_file::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("cannot write", temporary_, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void staged_file::flush() {
    if (::fsync(fd_) != 0) {
        fail("cannot flush", temporary_, errno);
    }
}

void staged_file::close() {
    if (::close(std::exchange(fd_, -1)) != 0) {
        fail("cannot close", temporary_, errno);
    }
}

void staged_file::put_in_place(bool replace, bool record_as_own) {
    const int renamed = replace ? ::rename(temporary_.c_str(), target_.c_str())
                                : rename_unless_taken(temporary_.c_str(), target_.c_str());
    if (renamed != 0) {
        fail(replace ? "cannot replace" : "cannot create", target_, errno);
    }
    in_place_ = true;
    if (record_as_own) {
        own_writes::record_placed(target_, identity_);
    }
}

// A file system without a rename that never replaces (some network ones) gets a check before
// a plain rename instead.
int rename_unless_taken(const char* from, const char* to) {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL) {
        return -1;
    }
    struct stat existing;
    if (::lstat(to, &existing) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from, to);
}

void sync_folder(const fs::path& folder) {
    const fs::path named = folder.empty() ? fs::path(".") : folder;
    const int fd = ::open(named.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace quillora
