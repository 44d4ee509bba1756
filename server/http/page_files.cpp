/*
 * Keeps the set of servable page files, read from the list file in the page folder. Each current()
 * call stats the list and rereads it only when its inode, size or modification time changed since
 * the last successful read. A missing or unreadable list empties the set and clears the stamp, so
 * a later call reads again. Names pass a filter that drops absolute paths and empty or dot-led
 * segments.
 */
#include "http/page_files.hpp"

#include "store/file_io.hpp"

#include <sys/stat.h>

namespace quillora {

namespace {

// A page's list names a few dozen files; anything far larger is no list of ours.
constexpr std::size_t list_size_limit = 1024 * 1024;

bool is_plain_relative_name(std::string_view name) {
    // An empty name or a leading slash is rejected before the segment walk.
    if (name.empty() || name.starts_with('/')) {
        return false;
    }
    std::size_t start = 0;
    // The `<=` bound makes the segment after the last slash get checked too, so "css/app.css"
    // passes while "a//b", "a/" and ".env" fail.
    while (start <= name.size()) {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        const std::string_view segment = name.substr(start, slash - start);
        if (segment.empty() || segment.starts_with('.')) {
            return false;
        }
        start = slash + 1;
    }
    return true;
}

// Compares down to nanoseconds of the modification time; a list replaced by a new file of the same
// size still differs in inode.
bool same_stamp(const struct stat& info, const timespec& modified, ino_t inode, off_t size) {
    return info.st_ino == inode && info.st_size == size && info.st_mtim.tv_sec == modified.tv_sec &&
           info.st_mtim.tv_nsec == modified.tv_nsec;
}

} // namespace

std::unordered_set<std::string> read_page_file_list(std::string_view text) {
    std::unordered_set<std::string> names;
    std::size_t start = 0;
    // A final line without a newline is still read, since `end` falls back to the text's size.
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        // Only one trailing CR is dropped, which covers CR LF line ends.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (is_plain_relative_name(line)) {
            names.emplace(line);
        }
        start = end + 1;
    }
    return names;
}

const std::unordered_set<std::string>& page_files::current() {
    const std::filesystem::path list = root_ / page_file_list;
    struct stat info {};
    // No list on disk means nothing is served.
    if (::stat(list.c_str(), &info) != 0) {
        stamp_.reset();
        files_.clear();
        return files_;
    }
    // An unchanged stamp returns the cached set without opening the file.
    if (stamp_ && same_stamp(info, stamp_->modified, stamp_->inode, stamp_->size)) {
        return files_;
    }
    try {
        files_ = read_page_file_list(read_whole_file(list, list_size_limit));
        // The stamp comes from the stat taken before reading and is stored only after a successful
        // read, so a failed read leaves no stamp.
        stamp_ = list_stamp{info.st_ino, info.st_size, info.st_mtim};
    } catch (const std::exception&) {
        // A list that can't be read serves nothing, and is tried again on the next request.
        stamp_.reset();
        files_.clear();
    }
    return files_;
}

} // namespace quillora
