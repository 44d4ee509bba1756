// What an entry of the journal holds, in one place: the two tables and their columns, the
// columns added on first use, and the members the page sends that live in the entry's log.
// The table store, its header rule, the zip export, the snapshots and the conflict copies
// read these; the page keeps the same lists in frontend/src/lib/entryFields.js, and a test
// compares the two.
#pragma once

#include "store/entry_rating.hpp"

#include <array>
#include <string_view>

namespace quillora {

struct table_kind {
    std::string_view file_name;    // inside the data directory
    std::string_view entry_member; // member of the POST body that holds the entry
    std::string_view list_member;  // member of an "import" body that holds the whole table
    std::array<std::string_view, 8> fields;
    rating_scale ratings;
};

inline constexpr table_kind books_table{"books.csv",
                                        "book",
                                        "books",
                                        {"title", "author", "year", "my_rating", "date_finished",
                                         "recommended_by", "id", "summary_path"},
                                        {5, 2}};

inline constexpr table_kind movies_table{"movies.csv",
                                         "movie",
                                         "movies",
                                         {"title", "director", "year", "my_rating", "date_watched",
                                          "recommended_by", "id", "summary_path"},
                                         {10, 1}};

inline constexpr std::array<const table_kind*, 2> entry_tables{&books_table, &movies_table};

// The column that names an entry's stored cover ("covers/<name>").
inline constexpr std::string_view cover_field = "cover";

// Columns both tables gain the first time a written entry carries a non-empty value for
// them, so that a journal that never used them keeps its files byte for byte: the shelf an
// entry is on (empty: read or watched), its stored cover's path, the ISBN an import matched
// it by, and its tags.
inline constexpr std::array<std::string_view, 4> optional_fields{"status", cover_field, "isbn",
                                                                 "tags"};

// Members of an entry the page sends that the table does not store, because the entry's log
// (summary_path) keeps them: the user's notes and the AI's reaction.
inline constexpr std::array<std::string_view, 2> log_members{"notes", "reaction"};

} // namespace quillora
