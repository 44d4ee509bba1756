// The tables' header through the real server: columns the server does not know are kept with
// their cells, and the optional columns join a file only once a written entry needs them.
#include "data_files.hpp"
#include "expected_answers.hpp"
#include "server_process.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// A header line with `more` after the known columns.
std::string header_with(const std::string& header, const std::string& more) {
    // Drops the trailing CRLF (2 bytes) and appends more columns. For example, "title,id\r\n" with
    // ",status" becomes "title,id,status\r\n". The header must end in CRLF.
    return header.substr(0, header.size() - 2) + more + "\r\n";
}

// Taken: a delete's answer also names the rows it removed.
void expect_stored(const http_reply& reply) {
    // value("success", false) treats a missing member as failure, while a delete reply's extra
    // members are ignored.
    EXPECT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(json::parse(reply.body).value("success", false), true) << reply.body;
}

TEST(TableColumns, FirstEntryWithAStatusAddsTheColumnAndKeepsEveryStoredCell) {
    // Rows as an earlier version wrote them: quoted commas, quotes and line breaks, text in
    // several scripts, empty cells.
    const std::string old_rows[] = {
        "\"Yes, \"\"No\"\"\",A. N. Other,1880,5,2024-03-01,,b1,logs/books/yes-no.md",
        "\"Two\nlines\",\xE5\xAE\xAE\xE6\xB2\xA2,2000,,,\"Ann, Ben\",b2,",
        "Caf\xC3\xA9 \xF0\x9F\x8D\xB7,,,,,,b3,",
    };
    // Each table gives its route, its JSON member name, and the expected header from
    // expected_answers.hpp.
    const struct {
        const char* route;
        const char* member;
        const std::string& header;
    } tables[] = {
        {"/api/books", "book", books_header},
        {"/api/movies", "movie", movies_header},
    };
    for (const auto& table : tables) {
        server_process server;
        // substr(5) drops "/api/", so "/api/books" becomes books.csv in the data folder.
        const fs::path file = server.data_dir() / (std::string(table.route).substr(5) + ".csv");
        std::string before = table.header;
        // The new entry goes first, after the widened header. Every old row gains one empty
        // trailing status cell, and quoted cells and line breaks inside quotes are written back
        // unchanged.
        std::string after = header_with(table.header, ",status") + "New,,,,,,n1,,want\r\n";
        for (const std::string& row : old_rows) {
            before += row + "\r\n";
            after += row + ",\r\n";
        }
        write_file(file, before);

        expect_stored(
            post(server.port(), table.route,
                 json{{table.member, {{"title", "New"}, {"id", "n1"}, {"status", "want"}}},
                      {"action", "add"}}
                     .dump()));
        EXPECT_EQ(read_file(file), after) << table.route;
        const json rows = json::parse(get(server.port(), table.route).body);
        ASSERT_EQ(rows.size(), 4u) << table.route;
        EXPECT_EQ(rows[0]["status"], "want");
        // The last old row had no status cell, so it reads as an empty status.
        EXPECT_EQ(rows[3]["status"], "") << "an old row reads as read or watched";
    }
}

TEST(TableColumns, ColumnsTheServerDoesNotKnowSurviveEveryChange) {
    server_process server;
    const fs::path books = server.data_dir() / "books.csv";
    // The unknown columns shelf and "source, first" sit between known ones, one of them with a
    // comma inside quotes.
    write_file(books, "title,author,shelf,year,my_rating,date_finished,recommended_by,id,"
                      "summary_path,\"source, first\"\r\n"
                      "Dune,Frank Herbert,sf,1965,5,,,1,,paper\r\n"
                      "Emma,Jane Austen,classic,1815,4,,,2,,\"library, town\"\r\n");
    // On rewrite, known columns come first in their fixed order, and unknown ones follow in their
    // original order. That moves sf after summary_path.
    const std::string header = header_with(books_header, ",shelf,\"source, first\"");
    const std::string dune = "Dune,Frank Herbert,1965,5,,,1,,sf,paper\r\n";
    const std::string emma = "Emma,Jane Austen,1815,4,,,2,,classic,\"library, town\"\r\n";

    // The page sends back every member it got, changed where the user changed it.
    json dune_as_read = json::parse(get(server.port(), "/api/books").body).at(0);
    dune_as_read["title"] = "Dune Messiah";
    // Add puts new rows at the top, update rewrites a row in place, and delete matches by id
    // alone. Import replaces the whole table and may carry unknown members. An empty import keeps
    // the header, unknown columns included.
    const struct {
        const char* what;
        std::string body;
        std::string file;
    } steps[] = {
        {"add", R"({"book": {"title": "Kindred", "id": "3", "shelf": "sf"}, "action": "add"})",
         header + "Kindred,,,,,,3,,sf,\r\n" + dune + emma},
        {"update with every member read", json{{"book", dune_as_read}, {"action", "update"}}.dump(),
         header + "Kindred,,,,,,3,,sf,\r\n" +
             "Dune Messiah,Frank Herbert,1965,5,,,1,,sf,paper\r\n" + emma},
        {"delete by id", R"({"book": {"id": "1"}, "action": "delete"})",
         header + "Kindred,,,,,,3,,sf,\r\n" + emma},
        {"import", R"({"action": "import", "books": [{"title": "Emma", "id": "2",
             "source, first": "gift", "shelf": "classic"}, {"title": "Solo", "id": "4"}]})",
         header + "Emma,,,,,,2,,classic,gift\r\n" + "Solo,,,,,,4,,,\r\n"},
        {"delete of everything", R"({"action": "import", "books": []})", header},
    };
    // Each step runs against the file left by the step before it.
    for (const auto& step : steps) {
        expect_stored(post(server.port(), "/api/books", step.body));
        EXPECT_EQ(read_file(books), step.file) << step.what;
    }
}

TEST(TableColumns, OptionalColumnsKeepTheOrderTheyJoinedIn) {
    server_process server;
    const fs::path movies = server.data_dir() / "movies.csv";
    // status, cover, isbn and tags join in the order a written entry first needs them, and each
    // older row is padded with empty cells. "notes" is accepted but never becomes a column. In the
    // tags cell, every quote is doubled inside CSV quoting.
    const struct {
        const char* body;
        std::string file;
    } steps[] = {
        {R"({"movie": {"title": "Alien", "id": "1"}})", movies_header + "Alien,,,,,,1,\r\n"},
        {R"({"movie": {"title": "Heat", "id": "2", "status": "watchlist", "notes": "n"}})",
         header_with(movies_header, ",status") + "Heat,,,,,,2,,watchlist\r\nAlien,,,,,,1,,\r\n"},
        {R"({"movie": {"title": "Ran", "id": "3", "cover": "covers/tmdb-w300-ran.jpg"}})",
         header_with(movies_header, ",status,cover") +
             "Ran,,,,,,3,,,covers/tmdb-w300-ran.jpg\r\nHeat,,,,,,2,,watchlist,\r\n"
             "Alien,,,,,,1,,,\r\n"},
        // A column stays when no row needs it any more.
        {R"({"movie": {"id": "3"}, "action": "delete"})",
         header_with(movies_header, ",status,cover") + "Heat,,,,,,2,,watchlist,\r\n"
                                                       "Alien,,,,,,1,,,\r\n"},
        {R"({"action": "import", "movies": [{"title": "Heat", "id": "2", "isbn": ""},
             {"title": "Ran", "id": "3", "isbn": "9780000000001"}]})",
         header_with(movies_header, ",status,cover,isbn") +
             "Heat,,,,,,2,,,,\r\nRan,,,,,,3,,,,9780000000001\r\n"},
        // Tags are one cell holding a JSON list: commas, quotes and any script survive.
        {R"({"movie": {"title": "Yi Yi", "id": "4", "tags": "[\"a, b\",\"say \\\"hi\\\"\",\"台北\"]"}})",
         header_with(movies_header, ",status,cover,isbn,tags") +
             "Yi Yi,,,,,,4,,,,,\"[\"\"a, b\"\",\"\"say \\\"\"hi\\\"\"\"\",\"\"台北\"\"]\"\r\n"
             "Heat,,,,,,2,,,,,\r\nRan,,,,,,3,,,,9780000000001,\r\n"},
    };
    // The steps share one server and one file, so their order matters.
    for (const auto& step : steps) {
        expect_stored(post(server.port(), "/api/movies", step.body));
        EXPECT_EQ(read_file(movies), step.file) << step.body;
    }
}

// A whole table (an import) may bring columns another program added; a single entry may not.
TEST(TableColumns, AMemberTheTableWouldNotKeepIsRefusedByNameAndNothingIsWritten) {
    // A single add or update naming a member its table would not keep is refused with 400. The
    // member's name in quotes appears in the body, and the file is left byte for byte.
    const struct {
        const char* route;
        const char* body;
        const char* named;
    } cases[] = {
        {"/api/books", R"({"book": {"title": "Dune", "id": "1", "poster": "p"}})", "'poster'"},
        {"/api/books", R"({"book": {"id": "2", "director": "x"}, "action": "update"})",
         "'director'"},
        {"/api/movies", R"({"movie": {"title": "Ran", "id": "1", "author": "x"}})", "'author'"},
    };
    for (const auto& c : cases) {
        server_process server;
        const fs::path file = server.data_dir() / (std::string(c.route).substr(5) + ".csv");
        // The file has only two columns and LF line endings, so any rewrite would show.
        const std::string before = "title,id\nEmma,2\n";
        write_file(file, before);
        const http_reply reply = post(server.port(), c.route, c.body);
        EXPECT_EQ(reply.status, 400) << c.body;
        EXPECT_NE(reply.body.find(c.named), std::string::npos) << reply.body;
        EXPECT_EQ(read_file(file), before) << c.body;
    }
}

TEST(TableColumns, TheLogsMembersAndEmptyTagsLeaveAnOldFileAsItWas) {
    server_process server;
    const fs::path books = server.data_dir() / "books.csv";
    // An update that sends logs members, an empty tags and status, and a null cover, with year and
    // rating as JSON numbers, must leave the file byte-identical, with no columns added.
    const std::string before = books_header + "Emma,Jane Austen,1815,4,,,2,logs/books/emma.md\r\n";
    write_file(books, before);
    expect_stored(post(server.port(), "/api/books",
                       R"({"book": {"title": "Emma", "author": "Jane Austen", "year": 1815,
                           "my_rating": 4, "date_finished": "", "recommended_by": "", "id": "2",
                           "summary_path": "logs/books/emma.md", "notes": "n", "reaction": "r",
                           "tags": "", "status": "", "cover": null}, "action": "update"})"));
    EXPECT_EQ(read_file(books), before);
}

TEST(TableColumns, ADeleteAnswersTheRowsItRemovedAndAddingThemBackRestoresTheFile) {
    // A row as a person or another program wrote it: a rating "4.0", a quoted cell, a column
    // of its own, a cover, and a record one cell short.
    const std::string header = header_with(books_header, ",shelf,status,cover");
    // The header has 11 columns. Emma fills all 11, while Dune has 10 and lacks the cover cell.
    const std::string emma =
        "Emma,Jane Austen,1815,4.0,2024-03-01,\"Ann, my aunt\",b1,logs/books/emma.md,x,,"
        "covers/openlibrary-1-M.jpg\r\n";
    const std::string dune = "Dune,,,,,,b2,,,reading\r\n";
    server_process server;
    const fs::path books = server.data_dir() / "books.csv";
    write_file(books, header + emma + dune);

    const http_reply reply =
        post(server.port(), "/api/books", R"({"book": {"id": "b1"}, "action": "delete"})");
    ASSERT_EQ(reply.status, 200) << reply.body;
    // removed holds every cell as a string, with "4.0" kept as written, including the unknown
    // shelf column.
    const json removed = json::parse(reply.body).at("removed");
    EXPECT_EQ(removed, json::parse(R"([{"title": "Emma", "author": "Jane Austen", "year": "1815",
        "my_rating": "4.0", "date_finished": "2024-03-01", "recommended_by": "Ann, my aunt",
        "id": "b1", "summary_path": "logs/books/emma.md", "shelf": "x", "status": "",
        "cover": "covers/openlibrary-1-M.jpg"}])"));
    // The remaining row is written back padded to 11 cells.
    EXPECT_EQ(read_file(books), header + "Dune,,,,,,b2,,,reading,\r\n");

    expect_stored(
        post(server.port(), "/api/books", json{{"book", removed[0]}, {"action", "add"}}.dump()));
    // Adding the removed object back puts Emma at the top, exactly as she was first written.
    EXPECT_EQ(read_file(books), header + emma + "Dune,,,,,,b2,,,reading,\r\n");

    // Another change meanwhile does not keep a delete from finding its row by id.
    const http_reply short_row =
        post(server.port(), "/api/books",
             R"({"book": {"id": "b2", "title": "Stale"}, "action": "delete"})");
    EXPECT_EQ(json::parse(short_row.body).at("removed").size(), 1u) << short_row.body;
    EXPECT_EQ(read_file(books), header + emma);
}

} // namespace
} // namespace quillora::testing
