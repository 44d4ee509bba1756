/*
 * Whole-file reads with a size cap, a containment check on resolved paths, and crash-safe
 * replacement. read_whole_file opens through readable_file, refuses anything that is not a regular
 * file or is over the limit, and reads into one growing string. read_whole_file_inside resolves
 * links first and reads only the resolved path. replace_file_atomically writes a staged_file,
 * flushes it, renames it over the target and flushes the folder.
 */
#include "store/file_io.hpp"

#include "store/readable_file.hpp"
#include "store/staged_file.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace quillora {

namespace fs = std::filesystem;

namespace {

// Picks the largest unit that divides exactly: 10485760 gives "10 MiB", 2048 gives "2 KiB", 1536
// gives "1536 bytes".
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

} // namespace

std::string read_whole_file(const fs::path& file, std::size_t size_limit, bool follow_links) {
    readable_file opened(file, follow_links);
    const std::uintmax_t stated_size = opened.require_regular().size;
    const auto too_large = [&] {
        return std::runtime_error("cannot read " + file.string() + ": larger than " +
                                  size_text(size_limit));
    };
    if (stated_size > size_limit) {
        throw too_large();
    }
    // Read straight into the result; one byte of room more shows the end in a single call.
    // The size may have changed since it was stated, and some files report none, so the
    // limit is also kept while reading.
    std::string content(static_cast<std::size_t>(stated_size) + 1, '\0');
    std::size_t size = 0;
    for (;;) {
        if (size == content.size()) {
            if (size > size_limit) {
                throw too_large();
            }
            // Growth stops at size_limit + 1, so one byte past the limit is detected. With a
            // stated size of 0 and a limit of 1024, the buffer grows 1, 2, 4 and so on up to 1025;
            // once 1025 bytes are read, the check above throws.
            content.resize(std::min(content.size() * 2, size_limit + 1));
        }
        const std::size_t got = opened.read_some(content.data() + size, content.size() - size);
        // A read of zero bytes is taken as the end of the file.
        if (got == 0) {
            break;
        }
        size += got;
    }
    // Drops the spare room, including the extra byte reserved to see the end.
    content.resize(size);
    return content;
}

bool lies_inside(const fs::path& path, const fs::path& folder) {
    // A path equal to the folder gives "." and one outside it starts with "..", and both count as
    // not inside. For example, /data2/x against /data gives ../data2/x.
    const fs::path inside = path.lexically_relative(folder);
    return !inside.empty() && inside != "." && *inside.begin() != "..";
}

std::string read_whole_file_inside(const fs::path& file, const fs::path& real_folder,
                                   std::size_t size_limit) {
    std::error_code ec;
    // canonical fails on a missing file and resolves every link in the path.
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
    staged_file staged(link_or_target, mode);
    staged.write(bytes);
    // The bytes are flushed before the rename, so the target is never replaced by content that is
    // not yet on disk.
    staged.flush();
    staged.close();
    staged.put_in_place(true);
    // The folder of the resolved target is flushed, which is where the link led when the target
    // was a link, so the rename survives a crash.
    sync_folder(staged.target().parent_path());
}

} // namespace quillora
