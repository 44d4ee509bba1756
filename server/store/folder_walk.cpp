/*
 * Walks folder trees without following links, skips temporary entries, and passes every other
 * entry to the caller's visitor once bounded_descent has decided whether to go into it. When the
 * walk ends, anything the bounds left out is either thrown as an error or reported in one line on
 * standard error. Two helpers pick the file to read, accepting links only when they lead inside a
 * given real folder.
 */
#include "store/folder_walk.hpp"

#include "store/file_io.hpp"
#include "store/temporary_files.hpp"

#include <cstdio>
#include <stdexcept>

namespace quillora {

namespace fs = std::filesystem;

void walk_folder(const fs::path& folder,
                 const std::function<void(const fs::directory_entry&)>& visit,
                 const folder_bounds& bounds, beyond_bounds beyond) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        return;
    }
    bounded_descent descent(bounds);
    fs::recursive_directory_iterator walk(folder, ec);
    // An error from increment ends the loop, and the failure is thrown below, after the entries
    // already visited.
    for (; !ec && walk != fs::recursive_directory_iterator(); walk.increment(ec)) {
        // Skipping a temporary name also stops descent into it, so nothing below it is visited.
        if (is_temporary_name(walk->path().filename().string())) {
            walk.disable_recursion_pending();
            continue;
        }
        // Called before visit, so a refused folder is still visited itself and only its contents
        // are skipped.
        descent.keep_within(walk);
        visit(*walk);
    }
    if (ec) {
        throw std::runtime_error("cannot list " + folder.string() + ": " + ec.message());
    }
    if (!descent.left_out()) {
        return;
    }
    if (beyond == beyond_bounds::refuse) {
        throw std::runtime_error(descent.left_out_text(folder, "beyond what can be copied"));
    }
    std::fprintf(stderr, "quillora-server: %s\n",
                 descent.left_out_text(folder, "not listed").c_str());
}

std::optional<fs::path> file_inside(const fs::directory_entry& entry, const fs::path& real_folder) {
    std::error_code ec;
    const fs::file_type type = entry.symlink_status(ec).type();
    if (type == fs::file_type::regular) {
        return entry.path();
    }
    if (type != fs::file_type::symlink) {
        return std::nullopt;
    }
    const fs::path real = fs::canonical(entry.path(), ec);
    if (ec || !lies_inside(real, real_folder) || !fs::is_regular_file(real, ec)) {
        return std::nullopt;
    }
    return real;
}

std::optional<fs::path> existing_file(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) {
        return std::nullopt;
    }
    fs::path real = fs::canonical(file, ec);
    if (ec) {
        throw std::runtime_error("cannot resolve " + file.string() + ": " + ec.message());
    }
    return real;
}

} // namespace quillora
