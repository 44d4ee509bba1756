// Covers and posters kept in the `covers` folder of the data directory, so that the page
// shows them without asking a catalogue again: stored once, read back only from inside that
// folder.
#pragma once

#include "store/image_type.hpp"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillora {

// A catalogue's largest cover is well under a megabyte; anything near this is no cover.
inline constexpr std::size_t cover_size_limit = 10 * 1024 * 1024;

// Whether `name` can name a stored cover: 1 to 255 letters, digits, '.', '_' and '-', not
// beginning with a dot (no `..`, no hidden or temporary file).
bool is_cover_name(std::string_view name);

// The path, relative to the data directory (`covers/<stem>.jpg`), of a cover stored under
// `stem` with the extension of any image format; nothing when there is none that
// read_cover would serve.
std::optional<std::string> stored_cover_path(const std::filesystem::path& data_dir,
                                             std::string_view stem);

// Stores the image `bytes` as `covers/<stem><extension of their format>`, creating the
// folder, and returns that path relative to the data directory. Throws std::runtime_error
// naming the file when it can't be written; the folder then holds no part of it.
std::string store_cover(const std::filesystem::path& data_dir, std::string_view stem,
                        const image_type& type, std::string_view bytes);

struct cover_file {
    std::string bytes;
    std::string_view media_type;
};

// The cover `covers/<name>`. Throws std::runtime_error saying why when the name is no
// cover name, the file is missing, its real path leaves the covers folder, it is no regular
// file, larger than cover_size_limit, or not an image.
cover_file read_cover(const std::filesystem::path& data_dir, std::string_view name);

enum class cover_discard {
    discarded, // the file was removed
    in_use,    // a row of books.csv or movies.csv names it, so it stays
    not_there, // there was no such file
};

// Removes `covers/<name>` unless an entry names it: a cover kept for a form the user then
// cancelled. Throws std::runtime_error when the name is no cover name, a table can't be
// read or the file can't be removed.
cover_discard discard_unused_cover(const std::filesystem::path& data_dir, std::string_view name);

} // namespace quillora
