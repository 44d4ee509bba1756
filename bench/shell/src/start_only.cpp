/*
 * Lays out a copy of the built shell and data server beside a page folder that holds only the
 * blank page and a file list naming it, then returns the copied shell's path.
 */
#include "start_only.hpp"

#include "blank_page.hpp"

#include <fstream>
#include <stdexcept>

namespace quillora::bench {

namespace fs = std::filesystem;

fs::path write_start_only_build(const fs::path& folder, const fs::path& build) {
    const fs::path page = folder / "frontend";
    fs::create_directories(page);
    // copy_file with default options throws when the target already exists, so `folder` must not
    // already hold these files.
    fs::copy_file(build / "quillora", folder / "quillora");
    fs::copy_file(build / "frontend" / "quillora-server", page / "quillora-server");
    std::ofstream index(page / "index.html");
    index << blank_page_markup;
    // The data server serves only the files its page folder's list names.
    std::ofstream list(page / "page-files.txt");
    list << "index.html\n";
    // Checks both streams after writing, while they are still open.
    if (!index || !list) {
        throw std::runtime_error("cannot write the blank page into " + page.string());
    }
    return folder / "quillora";
}

} // namespace quillora::bench
