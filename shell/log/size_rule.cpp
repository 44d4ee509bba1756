/*
 * Deletes the log file at start when it is larger than the limit; a missing file is left alone,
 * and a failed size read or removal throws.
 */
#include "log/size_rule.hpp"

#include <stdexcept>

namespace quillora::shell {

namespace fs = std::filesystem;

void apply_size_rule(const fs::path& file, std::uintmax_t limit) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        return;
    }
    const std::uintmax_t size = fs::file_size(file, ec);
    if (!ec && size > limit) {
        fs::remove(file, ec);
    }
    if (ec) {
        throw std::runtime_error("cannot apply the size rule to " + file.string() + ": " +
                                 ec.message());
    }
}

} // namespace quillora::shell
