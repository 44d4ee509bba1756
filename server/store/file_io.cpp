#include "store/file_io.hpp"

#include "store/temporary_files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace quillora {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what, const fs::path& path, int error) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

// Closes the descriptor and removes the temporary file unless the rename went through.
class temporary_file {
public:
    explicit temporary_file(const fs::path& target) {
        const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
        name_ = (folder / temporary_name_template(target.filename().string())).string();
        fd_ = ::mkstemp(name_.data());
        if (fd_ < 0) {
            fail("cannot create a temporary file for", target, errno);
        }
    }
    temporary_file(const temporary_file&) = delete;
    temporary_file& operator=(const temporary_file&) = delete;
    ~temporary_file() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!renamed_) {
            ::unlink(name_.c_str());
        }
    }

    int fd() const { return fd_; }
    const std::string& name() const { return name_; }
    void close_descriptor() {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
            fail("cannot close", name_, errno);
        }
    }
    void mark_renamed() { renamed_ = true; }

private:
    std::string name_;
    int fd_ = -1;
    bool renamed_ = false;
};

// A descriptor opened for reading, without blocking, closed when it goes away.
class open_file {
public:
    explicit open_file(const fs::path& file)
        : fd_(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
        if (fd_ < 0) {
            fail("cannot open", file, errno);
        }
    }
    open_file(const open_file&) = delete;
    open_file& operator=(const open_file&) = delete;
    ~open_file() { ::close(fd_); }

    int fd() const { return fd_; }

private:
    int fd_;
};

std::string size_text(std::size_t bytes) {
    constexpr std::size_t kib = 1024;
    if (bytes % (kib * kib) == 0) {
        return std::to_string(bytes / (kib * kib)) + " MiB";
    }
    if (bytes % kib == 0) {
        return std::to_string(bytes / kib) + " KiB";
    }
    return std::to_string(bytes) + " bytes";
}

mode_t default_file_mode() {
    // umask can only be read by setting it; the server is single-threaded when it writes.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

mode_t mode_for(const fs::path& target, std::optional<fs::perms> requested) {
    if (requested) {
        return static_cast<mode_t>(*requested);
    }
    struct stat existing;
    if (::stat(target.c_str(), &existing) == 0) {
        return existing.st_mode & 07777;
    }
    return default_file_mode();
}

void write_all(int fd, std::string_view bytes, const std::string& name) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("cannot write", name, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void sync_folder(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::string read_whole_file(const fs::path& file, std::size_t size_limit) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const open_file opened(file);
    struct stat info;
    if (::fstat(opened.fd(), &info) != 0) {
        fail("cannot read", file, errno);
    }
    // The descriptor's own type, not the path's: the path may change after a check of it.
    if (!S_ISREG(info.st_mode)) {
        throw std::runtime_error("cannot read " + file.string() + ": not a regular file");
    }
    const auto too_large = [&] {
        return std::runtime_error("cannot read " + file.string() + ": larger than " +
                                  size_text(size_limit));
    };
    if (static_cast<std::uintmax_t>(info.st_size) > size_limit) {
        throw too_large();
    }
    // Read straight into the result; one byte of room more shows the end in a single call.
    // The size may have changed since fstat, and some files report none, so the limit is
    // also kept while reading.
    std::string content(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t size = 0;
    for (;;) {
        if (size == content.size()) {
            if (size > size_limit) {
                throw too_large();
            }
            content.resize(std::min(content.size() * 2, size_limit + 1));
        }
        const ssize_t got = ::read(opened.fd(), content.data() + size, content.size() - size);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("cannot read", file, errno);
        }
        size += static_cast<std::size_t>(got);
    }
    content.resize(size);
    return content;
}

bool lies_inside(const fs::path& path, const fs::path& folder) {
    const fs::path inside = path.lexically_relative(folder);
    return !inside.empty() && inside != "." && *inside.begin() != "..";
}

std::string read_whole_file_inside(const fs::path& file, const fs::path& real_folder,
                                   std::size_t size_limit) {
    std::error_code ec;
    const fs::path real = fs::canonical(file, ec);
    if (ec) {
        throw std::runtime_error("cannot resolve " + file.string() + ": " + ec.message());
    }
    if (!lies_inside(real, real_folder)) {
        throw std::runtime_error(file.string() + " leads outside " + real_folder.string());
    }
    return read_whole_file(real, size_limit);
}

void require_size_within(std::size_t size, std::size_t size_limit, const fs::path& file) {
    if (size > size_limit) {
        throw std::runtime_error("cannot write " + file.string() + ": larger than " +
                                 size_text(size_limit));
    }
}

void replace_file_atomically(const fs::path& link_or_target, std::string_view bytes,
                             std::optional<fs::perms> mode) {
    // A file kept elsewhere through a symbolic link stays there and the link stays a link:
    // the file the link leads to is the one replaced.
    fs::path target = link_or_target;
    std::error_code ec;
    if (fs::is_symlink(link_or_target, ec)) {
        if (fs::path resolved = fs::canonical(link_or_target, ec); !ec) {
            target = std::move(resolved);
        }
    }
    const mode_t final_mode = mode_for(target, mode);
    temporary_file temporary(target);
    write_all(temporary.fd(), bytes, temporary.name());
    if (::fchmod(temporary.fd(), final_mode) != 0) {
        fail("cannot set permissions of", temporary.name(), errno);
    }
    if (::fsync(temporary.fd()) != 0) {
        fail("cannot flush", temporary.name(), errno);
    }
    temporary.close_descriptor();
    if (::rename(temporary.name().c_str(), target.c_str()) != 0) {
        fail("cannot replace", target, errno);
    }
    temporary.mark_renamed();
    sync_folder(target);
}

} // namespace quillora
