// The two entry tables, books.csv and movies.csv: reading them as JSON rows and applying
// the page's add/update/delete changes.
#pragma once

#include "store/csv.hpp"
#include "store/entry_fields.hpp"

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillora {

// The largest table file read or written: a row takes a few hundred bytes, so this holds
// hundreds of thousands of entries, and it still fits in memory with room to spare.
inline constexpr std::size_t table_size_limit = 64 * 1024 * 1024;

// Refuses a written entry's member that would be lost: one that is no column of the table
// (a known or optional field, or a column already in the file) and no member the log keeps.
class unstored_member : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a table file; a missing file is an empty table. Throws when the file can't be
// read, is no regular file, is larger than table_size_limit or is not UTF-8.
csv_table load_csv(const std::filesystem::path& file);

// Appends the table as a JSON array of row objects named by the file's own header.
void append_rows_json(std::string& out, const csv_table& table);

// The header line and no rows: the form of a new, empty table.
std::string empty_table_text(const table_kind& kind);

// Applies the POST body's `action` to the entry in `kind.entry_member` and rewrites the
// table in canonical form: the known fields, the file's other columns, then the
// optional_fields that a written entry carries and the file lacks. Stored rows keep every
// named cell; an entry's members fill the columns of their names. The action "import" makes the
// table exactly the entries of `kind.list_member`, in their order, so that a whole import is stored
// in one request; its entries' members that name no column become new columns after the
// optional ones. Returns the stored rows a "delete" removed, as GET gives rows (a JSON array;
// empty for the other actions), so that the page can add exactly those rows back on Undo
// with the action "restore" (an "add" that takes the row's rating as the file held it).
// Throws unstored_member when a single entry carries a member the table would not keep, and
// std::runtime_error when the entry is not an object, the import list is not an array of
// objects, a written entry's rating is off the kind's scale, or the file can't be read or
// written; the file is then left as it was.
std::string change_table(const std::filesystem::path& data_dir, const table_kind& kind,
                         const nlohmann::ordered_json& body);

} // namespace quillora
