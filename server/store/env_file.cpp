/*
 * Reads and writes the .env settings file. load_env reads the file under env_size_limit, requires
 * UTF-8 and parses it into an env_table. save_env renders the table and replaces the file
 * atomically with owner-only permissions. Parsing splits the text into lines, trims each one,
 * skips blank lines, comment lines and lines without '=', and sets the rest in order. Rendering
 * writes only the entries, so comments, blank lines and the original spacing are not kept.
 */
#include "store/env_file.hpp"

#include "store/file_io.hpp"
#include "text/utf8.hpp"

#include <algorithm>
#include <stdexcept>

namespace quillora {

namespace fs = std::filesystem;

namespace {

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\r\f\v";
    // Text made only of blanks gives the empty view; "  a b \t" gives "a b".
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Splits at LF, CR LF and lone CR.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    // A last line with no line end is kept, and text ending in a line end adds no empty line:
    // "a\r\nb" gives "a" and "b".
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

} // namespace

std::optional<std::string> env_table::get(std::string_view key) const {
    // A linear search. Because set never adds a key twice, at most one entry matches.
    const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const auto& pair) { return pair.first == key; });
    if (entry == entries_.end()) {
        return std::nullopt;
    }
    return entry->second;
}

void env_table::set(std::string_view key, std::string value) {
    const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const auto& pair) { return pair.first == key; });
    if (entry == entries_.end()) {
        entries_.emplace_back(std::string(key), std::move(value));
    } else {
        entry->second = std::move(value);
    }
}

env_table parse_env(std::string_view text) {
    env_table table;
    for (const std::string_view raw_line : lines_of(text)) {
        const std::string_view line = trimmed(raw_line);
        // Only the first '=' splits the line, so "k=a=b" gives key k and value a=b, and " k = v "
        // gives k and v.
        const std::size_t equals = line.find('=');
        if (line.empty() || line.starts_with('#') || equals == std::string_view::npos) {
            continue;
        }
        // A key repeated later in the file overwrites the value but keeps the place where it first
        // appeared.
        table.set(trimmed(line.substr(0, equals)), std::string(trimmed(line.substr(equals + 1))));
    }
    return table;
}

std::string render_env(const env_table& table) {
    std::string text;
    for (const auto& [key, value] : table.entries()) {
        text.append(key).append("=").append(value).append("\n");
    }
    return text;
}

env_table load_env(const fs::path& file) {
    std::error_code ec;
    // The error code tells a file that is missing, which gives an empty table, from one whose
    // existence can't be checked, which throws.
    if (!fs::exists(file, ec)) {
        if (ec) {
            throw std::runtime_error("cannot check " + file.string() + ": " + ec.message());
        }
        return {};
    }
    const std::string text = read_whole_file(file, env_size_limit);
    require_utf8(text, file.string());
    return parse_env(text);
}

void save_env(const fs::path& file, const env_table& table) {
    const std::string text = render_env(table);
    // The size is checked before anything is written, so a table that is too large leaves the file
    // as it was.
    require_size_within(text.size(), env_size_limit, file);
    replace_file_atomically(file, text, fs::perms::owner_read | fs::perms::owner_write);
}

} // namespace quillora
