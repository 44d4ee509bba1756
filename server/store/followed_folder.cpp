/*
 * Resolves a folder of the data directory, such as logs, to its real location. That one resolution
 * decides whether walks may follow it and, for a refused link, supplies the text naming where it
 * leads.
 */
#include "store/followed_folder.hpp"

#include "store/file_io.hpp"

namespace quillora {

namespace fs = std::filesystem;

namespace {

struct folder_reach {
    std::optional<fs::path> real; // the folder to walk, when there is one to walk
    std::optional<fs::path> refused;
};

folder_reach reach_of(const fs::path& data_dir, std::string_view name) {
    const fs::path folder = data_dir / name;
    std::error_code ec;
    // Taken before canonical, whose result no longer shows whether the entry was a link.
    const bool link = fs::is_symlink(folder, ec);
    fs::path real = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(real, ec)) {
        return {};
    }
    if (!link) {
        return {std::move(real), std::nullopt};
    }
    const fs::path real_data = fs::canonical(data_dir, ec);
    // Refused when the target is the data folder, lies within it, or contains it, e.g. logs linked
    // to the data folder's parent.
    if (ec || real == real_data || lies_inside(real, real_data) || lies_inside(real_data, real)) {
        return {std::nullopt, std::move(real)};
    }
    return {std::move(real), std::nullopt};
}

} // namespace

std::optional<fs::path> followed_folder(const fs::path& data_dir, std::string_view name) {
    return reach_of(data_dir, name).real;
}

std::optional<std::string> unfollowed_link(const fs::path& data_dir, std::string_view name) {
    const folder_reach reach = reach_of(data_dir, name);
    if (!reach.refused) {
        return std::nullopt;
    }
    return (data_dir / name).string() + " leads to " + reach.refused->string() +
           ", inside or above the data folder: not followed";
}

} // namespace quillora
