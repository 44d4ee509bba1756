// The files the page's build wrote into the page folder, named in its list `page-files.txt`.
// Only these are ever served: the page folder also holds the server's program, and may hold
// a journal put there by mistake, with its settings and keys.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unordered_set>

namespace quillora {

// The list's name inside the page folder. The list itself is not one of the page's files.
inline constexpr std::string_view page_file_list = "page-files.txt";

class page_files {
public:
    explicit page_files(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }

    // The page's files, each from the page folder with `/` between folders and no leading
    // slash. The list is read again when it changed since the last call (one stat), so a page
    // rebuilt while the server runs is served as built; no list means no files.
    const std::unordered_set<std::string>& current();

private:
    struct list_stamp {
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
    };

    std::filesystem::path root_;
    std::optional<list_stamp> stamp_;
    std::unordered_set<std::string> files_;
};

// The names a list holds: one per line (LF or CR LF), blank lines skipped, and any name that
// is absolute or has an empty, `.`, `..` or dot-led segment left out, so that no list can
// open a dotfile or a path outside the folder.
std::unordered_set<std::string> read_page_file_list(std::string_view text);

} // namespace quillora
