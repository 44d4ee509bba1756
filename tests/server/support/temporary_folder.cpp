/*
 * Creates a uniquely named folder under the system temporary folder with mkdtemp, and removes it
 * recursively on destruction unless keep() was called. Before removal, write access is restored to
 * each directory inside it.
 */
#include "temporary_folder.hpp"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace quillora::testing {

namespace fs = std::filesystem;

temporary_folder::temporary_folder() {
    std::string pattern = (fs::temp_directory_path() / "quillora-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer in place, which is why the path is read back from
    // `pattern`.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder: " +
                                 std::string(std::strerror(errno)));
    }
    path_ = pattern;
}

temporary_folder::~temporary_folder() {
    if (kept_) {
        return;
    }
    std::error_code ec;
    // Tests may take permissions away from folders; give them back so removal works.
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
    }
    fs::remove_all(path_, ec);
}

} // namespace quillora::testing
