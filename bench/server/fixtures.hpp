// Journal data the way a long-time user would have it: book rows, their markdown logs and a
// page file. Generated from a fixed seed so every run measures the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bench {

struct book_row {
    std::string title;
    std::string author;
    std::string year;
    std::string my_rating;
    std::string date_finished;
    std::string recommended_by;
    std::string id;
    std::string summary_path;
};

// `count` rows, newest first, with unique ids.
std::vector<book_row> make_books(std::size_t count, std::uint32_t seed);

// One extra row for an "add" request; `serial` makes its id unique.
book_row make_new_book(std::uint64_t serial);

// books.csv text: the header, then one line per row, CR LF line ends, minimal quoting.
std::string books_csv(const std::vector<book_row>& rows);

// The row as a JSON object with the books.csv member names.
std::string book_json(const book_row& row);

// A markdown log of about 1 KB for the row.
std::string log_markdown(const book_row& row, std::uint32_t seed);

// Settings as (key, value) pairs, in the order of the file.
using settings_list = std::vector<std::pair<std::string, std::string>>;

// The seven settings the settings page manages, as a user who has set everything up has
// them: API keys of each provider's usual form, a data path and a name with an accent.
settings_list make_settings(std::uint32_t seed);

// .env text: a comment, then one `key=value` line per setting.
std::string env_text(const settings_list& settings);

// The `key=value` lines of a settings file, in order.
settings_list read_env(const std::filesystem::path& file);

// The settings with `key` set to `value`, or left out when `value` is empty.
settings_list with_setting(settings_list settings, std::string_view key, std::string_view value);

// The settings as one JSON object, non-ASCII letters as \u escapes, member names and values
// separated the way the data server writes them.
std::string settings_json(const settings_list& settings);

// An HTML page of exactly `bytes` bytes.
std::string page_html(std::size_t bytes);

// Writes `content` to `file` by way of a temporary file and a rename, so a running server
// never reads a half-written file.
void write_file(const std::filesystem::path& file, const std::string& content);

std::string read_file(const std::filesystem::path& file);

} // namespace bench
