/*
 * Keeps cover images as files in the data directory's covers folder and names them to callers as
 * `covers/<name>`, the text the entry tables hold in their cover column. store_cover writes one
 * atomically. read_cover checks the name, reads only inside the resolved covers folder and accepts
 * only bytes recognised as an image. stored_cover_path probes the known extensions through
 * read_cover, and discard_unused_cover deletes a cover only when no entry table names it.
 */
#include "store/cover_store.hpp"

#include "store/file_io.hpp"
#include "store/table_store.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <system_error>

namespace quillora {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view covers_folder = "covers";

// Only ASCII letters, digits, dot, underscore and hyphen: with no slash or backslash, a name can't
// reach outside the covers folder.
bool is_name_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

// Cells of the cover column are compared with exactly this text, so the two must stay in the same
// form.
std::string relative_path(std::string_view name) {
    return std::string(covers_folder) + "/" + std::string(name);
}

// Whether a row of the table `file` has `path` in its cover column.
bool table_names_cover(const fs::path& file, std::string_view path) {
    // A table without the cover column names no cover; a row with fewer cells than the column's
    // index is skipped rather than read out of range.
    const csv_table table = load_csv(file);
    const auto& header = table.header();
    const auto column = std::find(header.begin(), header.end(), cover_field);
    if (column == header.end()) {
        return false;
    }
    const auto index = static_cast<std::size_t>(column - header.begin());
    for (std::size_t row = 0; row < table.row_count(); ++row) {
        if (index < table.cell_count(row) && table.cell(row, index) == path) {
            return true;
        }
    }
    return false;
}

} // namespace

// At most 255 bytes and no leading dot, which rules out "." and ".." as well as hidden files.
bool is_cover_name(std::string_view name) {
    return !name.empty() && name.size() <= 255 && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), is_name_character);
}

std::optional<std::string> stored_cover_path(const fs::path& data_dir, std::string_view stem) {
    // Tried in this order, and the first readable image wins: with both stem.jpg and stem.png
    // present, covers/stem.jpg is returned.
    static constexpr std::array<std::string_view, 4> extensions{".jpg", ".png", ".webp", ".gif"};
    for (const std::string_view extension : extensions) {
        const std::string name = std::string(stem) + std::string(extension);
        // Any std::runtime_error from read_cover, such as a missing file, an unresolvable folder
        // or bytes that are no image, moves on to the next extension.
        try {
            read_cover(data_dir, name);
            return relative_path(name);
        } catch (const std::runtime_error&) {
            // Not there, or not one to serve: a download replaces it.
        }
    }
    return std::nullopt;
}

std::string store_cover(const fs::path& data_dir, std::string_view stem, const image_type& type,
                        std::string_view bytes) {
    const std::string name = std::string(stem) + std::string(type.extension);
    const fs::path folder = data_dir / covers_folder;
    std::error_code ec;
    // Succeeds without error when the folder already exists.
    fs::create_directories(folder, ec);
    if (ec) {
        throw std::runtime_error("cannot create folder " + folder.string() + ": " + ec.message());
    }
    const fs::path target = folder / name;
    // A link in the cover's place would have the bytes written where it leads.
    if (fs::is_symlink(target, ec)) {
        throw std::runtime_error("cannot write " + target.string() + ": it is a symbolic link");
    }
    // The size is checked before the write, so an oversized image leaves any existing cover as it
    // was.
    require_size_within(bytes.size(), cover_size_limit, target);
    replace_file_atomically(target, bytes);
    return relative_path(name);
}

cover_file read_cover(const fs::path& data_dir, std::string_view name) {
    if (!is_cover_name(name)) {
        throw std::runtime_error("'" + std::string(name) + "' is no cover name");
    }
    const fs::path folder = data_dir / covers_folder;
    const fs::path file = folder / name;
    std::error_code ec;
    // symlink_status makes a link count as present even when its target is missing; where the file
    // really lies is left to the read inside the resolved folder.
    if (!fs::exists(fs::symlink_status(file, ec))) {
        throw std::runtime_error("no cover " + relative_path(name));
    }
    // Resolving links in the folder's own path gives the real location that the read is kept
    // within.
    const fs::path real_folder = fs::canonical(folder, ec);
    if (ec) {
        throw std::runtime_error("cannot resolve " + folder.string() + ": " + ec.message());
    }
    cover_file cover{read_whole_file_inside(file, real_folder, cover_size_limit), {}};
    // The media type comes from what image_type_of finds in the bytes, not from the name's
    // extension.
    const auto type = image_type_of(cover.bytes);
    if (!type) {
        throw std::runtime_error(relative_path(name) + " is not an image");
    }
    cover.media_type = type->media_type;
    return cover;
}

cover_discard discard_unused_cover(const fs::path& data_dir, std::string_view name) {
    if (!is_cover_name(name)) {
        throw std::runtime_error("'" + std::string(name) + "' is no cover name");
    }
    const std::string path = relative_path(name);
    // The first table that names the cover returns in_use and the file is kept; each table is
    // loaded in full to search it.
    for (const table_kind* kind : entry_tables) {
        if (table_names_cover(data_dir / kind->file_name, path)) {
            return cover_discard::in_use;
        }
    }
    std::error_code ec;
    // A file already gone returns false without an error, which gives not_there instead of a
    // failure.
    const bool removed = fs::remove(data_dir / covers_folder / name, ec);
    if (ec) {
        throw std::runtime_error("cannot remove " + path + ": " + ec.message());
    }
    return removed ? cover_discard::discarded : cover_discard::not_there;
}

} // namespace quillora
