// The entry tables: rows as the GET routes answer them, and the add/update/delete changes
// with the exact file bytes they leave behind.
#include "store/table_store.hpp"

#include "data_files.hpp"
#include "expected_answers.hpp"
#include "temporary_folder.hpp"

#include <gtest/gtest.h>
#include <stdexcept>
#include <unistd.h>

namespace quillora {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using testing::books_header;

std::string rows_json(const fs::path& file) {
    std::string out;
    append_rows_json(out, load_csv(file));
    return out;
}

// Names in the folder other than the table: leftovers of a write.
std::vector<std::string> other_files(const fs::path& folder, const std::string& table) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() != table) {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

// The books header with more columns after the known ones.
std::string with_columns(const std::string& more) {
    return books_header.substr(0, books_header.size() - 2) + more + "\r\n";
}

const std::string dune = "Dune,Frank Herbert,1965,5,2024-01-02,Ann,1,logs/books/dune.md\r\n";
const std::string emma = "Emma,Jane Austen,1815,4,,,2,\r\n";

TEST(TableRows, MembersComeFromTheFilesOwnHeader) {
    const testing::temporary_folder scratch;
    const fs::path file = scratch.path() / "books.csv";
    EXPECT_EQ(rows_json(file), "[]"); // no file yet
    const struct {
        std::string bytes;
        std::string answer;
    } cases[] = {
        {"", "[]"},
        {"title,id\r\n", "[]"},
        {"\r\n\r\n", "[]"},
        {"title,id\r\n\r\nDune,1\n\nEmma,2\r",
         R"([{"title": "Dune", "id": "1"}, {"title": "Emma", "id": "2"}])"},
        // Short records give null, long ones lose what lies beyond the header.
        {"title,year,id\r\nDune\r\nEmma,1815,2,extra,more\r\n,\r\n",
         R"([{"title": "Dune", "year": null, "id": null}, )"
         R"({"title": "Emma", "year": "1815", "id": "2"}, )"
         R"({"title": "", "year": "", "id": null}])"},
        // A repeated name keeps its first position and the value of its last column.
        {"title,id,title,note\r\na,1,b,n\r\nc,2\r\n",
         R"([{"title": "b", "id": "1", "note": "n"}, {"title": null, "id": "2", "note": null}])"},
        // A byte-order mark is no part of the first name.
        {"\xEF\xBB\xBFtitle\r\nDune\r\n", R"([{"title": "Dune"}])"},
        {"\xEF\xBB\xBF", "[]"},
        // Values are text, escaped outside ASCII; a CR inside quotes reads as LF.
        {"title,year\r\n\"Caf\xC3\xA9, \"\"Noir\"\"\r\n\xF0\x9F\x8D\xB7\",0042\r\n",
         R"([{"title": "Caf\u00e9, \"Noir\"\n\ud83c\udf77", "year": "0042"}])"},
    };
    for (const auto& c : cases) {
        testing::write_file(file, c.bytes);
        EXPECT_EQ(rows_json(file), c.answer) << c.bytes;
    }
}

TEST(TableRows, RefusesFilesThatAreNotUtf8) {
    const testing::temporary_folder scratch;
    const fs::path file = scratch.path() / "books.csv";
    for (const std::string bytes : {"title\r\nCaf\xE9\r\n", "\xEF\xBB\xBF\xED\xA0\x80"}) {
        testing::write_file(file, bytes);
        EXPECT_THROW(load_csv(file), std::runtime_error) << bytes;
    }
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_THROW(load_csv(file), std::runtime_error);
}

struct change_case {
    const char* what;
    std::string before; // empty: no file
    std::string body;
    std::string after;
};

void check_changes(const table_kind& kind, const std::vector<change_case>& cases) {
    for (const auto& c : cases) {
        const testing::temporary_folder scratch;
        const fs::path file = scratch.path() / kind.file_name;
        if (!c.before.empty()) {
            testing::write_file(file, c.before);
        }
        change_table(scratch.path(), kind, json::parse(c.body));
        EXPECT_EQ(testing::read_file(file), c.after) << c.what;
        EXPECT_EQ(other_files(scratch.path(), std::string(kind.file_name)),
                  std::vector<std::string>{})
            << c.what;
    }
}

TEST(TableChange, ActionsOnBooks) {
    check_changes(
        books_table,
        {
            {"first add creates the file", "",
             R"({"book": {"title": "Dune", "author": "Frank Herbert", "year": 1965,
                 "my_rating": 5, "date_finished": "2024-01-02", "recommended_by": "Ann",
                 "id": "1", "summary_path": "logs/books/dune.md"}, "action": "add"})",
             books_header + dune},
            {"add without action goes in front, the log's members are not stored",
             books_header + dune,
             R"({"book": {"id": "2", "notes": "n", "reaction": "r", "title": "Emma",
                 "author": "Jane Austen", "year": "1815", "my_rating": "4"}})",
             books_header + emma + dune},
            {"values the page never sends", books_header,
             R"({"book": {"title": "T", "author": true, "year": 1880, "my_rating": 4.5,
                 "date_finished": 5.0, "recommended_by": ["a", 1], "id": {"k": null},
                 "summary_path": null}})",
             books_header + "T,true,1880,4.5,5.0,\"[\"\"a\"\",1]\",\"{\"\"k\"\":null}\",\r\n"},
            {"values that need quotes", books_header,
             R"({"book": {"title": "Yes, \"No\"", "author": "line\r\nbreak", "year": -3,
                 "my_rating": 0.5, "id": " 7 "}})",
             books_header + "\"Yes, \"\"No\"\"\",\"line\r\nbreak\",-3,0.5,,, 7 ,\r\n"},
            {"ratings are kept as written: a half star, a whole one as a table holds it, not rated",
             books_header,
             R"({"action": "import", "books": [{"my_rating": "4.5"}, {"my_rating": "4.0"},
                 {"my_rating": 0}, {"my_rating": ""}, {"my_rating": 5}]})",
             books_header + ",,,4.5,,,,\r\n,,,4.0,,,,\r\n,,,0,,,,\r\n,,,,,,,\r\n,,,5,,,,\r\n"},
            {"update replaces every matching row in place", books_header + dune + emma + dune,
             R"({"book": {"title": "Dune 2", "id": "1"}, "action": "update"})",
             books_header + "Dune 2,,,,,,1,\r\n" + emma + "Dune 2,,,,,,1,\r\n"},
            {"update without a match changes nothing but the form",
             "title,author,year,my_rating,date_finished,recommended_by,id,summary_path\n"
             "\"Dune\",Frank Herbert,1965,5,2024-01-02,Ann,1,logs/books/dune.md\n",
             R"({"book": {"title": "X", "id": "9"}, "action": "update"})", books_header + dune},
            {"delete removes every matching row", books_header + dune + emma + dune,
             R"({"book": {"id": "1"}, "action": "delete"})", books_header + emma},
            {"delete of the last row leaves the header", books_header + emma,
             R"({"book": {"id": "2"}, "action": "delete"})", books_header},
            {"ids match as exact text only",
             books_header + "a,,,,,,1 ,\r\nb,,,,,,A,\r\nc,,,,,,01,\r\n",
             R"({"book": {"id": "a"}, "action": "delete"})",
             books_header + "a,,,,,,1 ,\r\nb,,,,,,A,\r\nc,,,,,,01,\r\n"},
            {"a numeric id matches no stored text", books_header + "a,,,,,,1,\r\n",
             R"({"book": {"id": 1}, "action": "delete"})", books_header + "a,,,,,,1,\r\n"},
            {"an absent id matches only records too short to reach the id column",
             books_header + "short\r\nempty id,,,,,,,\r\n" + emma,
             R"({"book": {"title": "new"}, "action": "update"})",
             books_header + "new,,,,,,,\r\nempty id,,,,,,,\r\n" + emma},
            {"a null id matches them too", books_header + "short,x\r\n" + emma,
             R"({"book": {"id": null}, "action": "delete"})", books_header + emma},
            {"an unknown action changes nothing, whatever the entry",
             books_header + "\"Emma\",Jane Austen,1815,4,,,2,,extra\r\n",
             R"({"book": 5, "action": "remove"})", books_header + emma},
            {"a null action changes nothing", books_header + emma, R"({"action": null})",
             books_header + emma},
            {"an action that is no text changes nothing", books_header + emma,
             R"({"book": {"id": "2"}, "action": ["delete"]})", books_header + emma},
            {"columns are taken by name, other columns kept after the known ones",
             "id,title,writer,year,extra\r\n2,Emma,Jane Austen,1815,x\r\n",
             R"({"book": {"id": "3"}, "action": "delete"})",
             with_columns(",writer,extra") + "Emma,,1815,,,,2,,Jane Austen,x\r\n"},
            {"a repeated column is read from its last position",
             "title,id,title\r\nfirst,1,last\r\n", R"({"action": "none"})",
             books_header + "last,,,,,,1,\r\n"},
            {"a byte-order mark is dropped", "\xEF\xBB\xBF" + books_header + emma,
             R"({"action": "none"})", books_header + emma},
            {"an empty file gets its header", "\r\n",
             R"({"book": {"id": "1"}, "action": "delete"})", books_header},
            {"import makes the table exactly the list, in its order", books_header + dune,
             R"({"action": "import", "books": [
                 {"id": "2", "title": "Emma", "author": "Jane Austen", "year": 1815,
                  "my_rating": 4, "cover": "covers/tmdb-w300-e.jpg"},
                 {"title": "Dune", "author": "Frank Herbert", "year": "1965", "my_rating": "5",
                  "date_finished": "2024-01-02", "recommended_by": "Ann", "id": "1",
                  "summary_path": "logs/books/dune.md"}]})",
             with_columns(",cover") + "Emma,Jane Austen,1815,4,,,2,,covers/tmdb-w300-e.jpg\r\n" +
                 "Dune,Frank Herbert,1965,5,2024-01-02,Ann,1,logs/books/dune.md,\r\n"},
            {"importing an empty list empties the table", books_header + dune + emma,
             R"({"action": "import", "books": []})", books_header},
            {"restore brings a deleted row back in front as the file held it, any rating",
             books_header + emma,
             R"({"book": {"title": "Odd", "my_rating": "4.3", "id": "3"}, "action": "restore"})",
             books_header + "Odd,,,4.3,,,3,\r\n" + emma},
        });
}

TEST(TableChange, OptionalColumnsJoinTheHeaderWhenAWrittenEntryCarriesThem) {
    check_changes(
        books_table,
        {
            {"empty values add no column", books_header + emma,
             R"({"book": {"id": "3", "status": "", "cover": null}})",
             books_header + ",,,,,,3,\r\n" + emma},
            {"both at once come in their fixed order", books_header + emma,
             R"({"book": {"id": "3", "cover": "covers/c.png", "status": "reading"}})",
             with_columns(",status,cover") + ",,,,,,3,,reading,covers/c.png\r\n" +
                 "Emma,Jane Austen,1815,4,,,2,,,\r\n"},
            {"a later one follows the first", with_columns(",cover") + "Emma,,,,,,2,,c\r\n",
             R"({"book": {"id": "2", "title": "Emma", "status": "dnf"}, "action": "update"})",
             with_columns(",cover,status") + "Emma,,,,,,2,,,dnf\r\n"},
            {"a column the file has is not added again, wherever it stands",
             "status,title,id\r\nwant,Emma,2\r\n", R"({"book": {"id": "3", "status": "reading"}})",
             with_columns(",status") + ",,,,,,3,,reading\r\nEmma,,,,,,2,,want\r\n"},
            {"an entry that is not written adds nothing", books_header + emma,
             R"({"book": {"id": "2", "status": "want"}, "action": "delete"})", books_header},
            {"an imported table brings the columns another program added, in the order met",
             books_header,
             R"({"action": "import", "books": [{"id": "1", "shelf": "", "notes": "n"},
                 {"id": "2", "mood": "calm", "shelf": "x", "status": "want"}]})",
             with_columns(",status,mood,shelf") + ",,,,,,1,,,,\r\n,,,,,,2,,want,calm,x\r\n"},
            {"a short stored row gets empty cells", books_header + "Dune,x\r\n",
             R"({"book": {"id": "3", "status": "want"}})",
             with_columns(",status") + ",,,,,,3,,want\r\nDune,x,,,,,,,\r\n"},
        });
}

TEST(TableChange, MoviesUseTheirOwnMemberAndColumns) {
    const std::string header =
        "title,director,year,my_rating,date_watched,recommended_by,id,summary_path\r\n";
    check_changes(movies_table, {
                                    {"add", "",
                                     R"({"movie": {"title": "Alien", "director": "Ridley Scott",
                           "date_watched": "2024-02-03",
                           "my_rating": 9, "id": "m1"}, "action": "add"})",
                                     header + "Alien,Ridley Scott,,9,2024-02-03,,m1,\r\n"},
                                });
}

TEST(TableChange, FailingRequestsLeaveTheFileAsItWas) {
    // A hand-written file with LF line ends: any rewrite would show.
    const std::string before = "title,id\nDune,1\n";
    const struct {
        const table_kind& kind;
        std::string body;
    } cases[] = {
        {books_table, R"({"book": "Dune"})"},
        {books_table, R"({"book": null, "action": "add"})"},
        {books_table, R"({"book": ["Dune"], "action": "update"})"},
        {books_table, R"({"book": 1, "action": "delete"})"},
        {books_table, R"({"action": "delete"})"},
        {books_table, R"({"movie": {"id": "1"}, "action": "delete"})"},
        {movies_table, R"({"book": {"id": "1"}, "action": "add"})"},
        {books_table, R"({"action": "import"})"},
        {books_table, R"({"action": "import", "books": {"title": "Dune"}})"},
        {books_table, R"({"action": "import", "books": [{"title": "Dune"}, "Emma"]})"},
        {movies_table, R"({"action": "import", "books": []})"},
        // Ratings off the kind's scale.
        {books_table, R"({"book": {"id": "2", "my_rating": 4.3}})"},
        {books_table, R"({"book": {"id": "1", "my_rating": "abc"}, "action": "update"})"},
        {books_table, R"({"book": {"id": "1", "my_rating": 7}, "action": "add"})"},
        {books_table, R"({"book": {"id": "1", "my_rating": -0.5}, "action": "add"})"},
        {books_table,
         R"({"action": "import", "books": [{"my_rating": 4.5}, {"my_rating": "4.25"}]})"},
        {movies_table, R"({"movie": {"id": "1", "my_rating": 7.5}})"},
        {movies_table, R"({"movie": {"id": "1", "my_rating": true}})"},
        // Members the table would not keep.
        {books_table, R"({"book": {"id": "2", "poster": "p"}})"},
        {movies_table, R"({"movie": {"id": "2", "author": "x"}, "action": "update"})"},
    };
    for (const auto& c : cases) {
        const testing::temporary_folder scratch;
        const fs::path file = scratch.path() / c.kind.file_name;
        testing::write_file(file, before);
        EXPECT_THROW(change_table(scratch.path(), c.kind, json::parse(c.body)), std::runtime_error)
            << c.body;
        EXPECT_EQ(testing::read_file(file), before) << c.body;
    }
    // The refusal names the entry and the rating.
    try {
        const testing::temporary_folder scratch;
        change_table(scratch.path(), books_table,
                     json::parse(R"({"action": "import", "books": [{}, {"my_rating": 4.3}]})"));
        ADD_FAILURE() << "a rating of 4.3 was stored";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "'books' item 1: the rating 4.3 is not a number of half stars "
                                   "from 0.5 to 5 (empty or 0: not rated)");
    }
    // A table that is not UTF-8 is never replaced.
    const testing::temporary_folder scratch;
    const fs::path file = scratch.path() / "books.csv";
    testing::write_file(file, "title,id\nCaf\xE9,1\n");
    EXPECT_THROW(change_table(scratch.path(), books_table, json::parse(R"({"action": "x"})")),
                 std::runtime_error);
    EXPECT_EQ(testing::read_file(file), "title,id\nCaf\xE9,1\n");
}

} // namespace
} // namespace quillora
