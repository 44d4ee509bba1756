// The entry tables through the real server: exact file bytes, exact answers, and failures
// that leave the table as it was.
#include "data_files.hpp"
#include "expected_answers.hpp"
#include "server_process.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;

void expect_json_answer(const http_reply& reply, int status, const std::string& body) {
    ASSERT_TRUE(reply.answered);
    EXPECT_EQ(reply.status, status);
    EXPECT_EQ(reply.header("Content-Type"), "application/json");
    EXPECT_EQ(reply.body, body);
}

// Names in the data directory other than the listed ones: leftovers of a failed write.
std::vector<std::string> leftovers(const fs::path& data_dir, std::vector<std::string> expected) {
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(data_dir)) {
        const std::string name = entry.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end()) {
            others.push_back(name);
        }
    }
    return others;
}

TEST(JournalStore, FirstAddCreatesTheTableAndGetAnswersItsRowsAsText) {
    server_process server;
    const fs::path books = server.data_dir() / "books.csv";
    expect_json_answer(get(server.port(), "/api/books"), 200, "[]");
    EXPECT_FALSE(fs::exists(books));

    expect_json_answer(
        post(server.port(), "/api/books",
             R"({"book": {"title": "Yes, \"No\"\r\nCaf\u00e9 \ud83c\udf77", "author": "A. N. Other",
                 "year": 1880, "my_rating": 5, "date_finished": "2024-03-01",
                 "recommended_by": "", "id": "b1", "summary_path": "logs/books/yes-no.md",
                 "notes": "kept in the log", "cover": "covers/openlibrary-1-M.jpg"},
                 "action": "add"})"),
        200, success);
    // The notes live in the log; the cover's path gets a column of its own.
    const std::string header = books_header.substr(0, books_header.size() - 2) + ",cover\r\n";
    const std::string first_row =
        "\"Yes, \"\"No\"\"\r\nCaf\xC3\xA9 \xF0\x9F\x8D\xB7\","
        "A. N. Other,1880,5,2024-03-01,,b1,logs/books/yes-no.md,covers/openlibrary-1-M.jpg\r\n";
    EXPECT_EQ(read_file(books), header + first_row);

    // The next change rewrites the stored rows as read: the CR LF inside the title is an LF.
    expect_json_answer(
        post(server.port(), "/api/books",
             R"({"book": {"title": "No Year", "year": null, "my_rating": 4.5, "id": "b2"}})"),
        200, success);
    std::string first_row_reread = first_row;
    first_row_reread.erase(first_row.find("\r\nCaf"), 1);
    EXPECT_EQ(read_file(books), header + "No Year,,,4.5,,,b2,,\r\n" + first_row_reread);
    const std::string rows =
        R"([{"title": "No Year", "author": "", "year": "", "my_rating": "4.5", )"
        R"("date_finished": "", "recommended_by": "", "id": "b2", "summary_path": "", )"
        R"("cover": ""}, )"
        R"({"title": "Yes, \"No\"\nCaf\u00e9 \ud83c\udf77", "author": "A. N. Other", )"
        R"("year": "1880", "my_rating": "5", "date_finished": "2024-03-01", )"
        R"("recommended_by": "", "id": "b1", "summary_path": "logs/books/yes-no.md", )"
        R"("cover": "covers/openlibrary-1-M.jpg"}])";
    expect_json_answer(get(server.port(), "/api/books"), 200, rows);
    expect_json_answer(get(server.port(), "/api/books"), 200, rows);
    EXPECT_FALSE(fs::exists(server.data_dir() / "movies.csv"));
}

TEST(JournalStore, MoviesLiveInTheirOwnTable) {
    server_process server;
    expect_json_answer(post(server.port(), "/api/movies",
                            R"({"movie": {"title": "Alien", "director": "Ridley Scott",
                                "year": 1979, "my_rating": 9, "date_watched": "2024-02-03",
                                "id": "m1"}})"),
                       200, success);
    // The books member means nothing to the movies route.
    expect_failure(post(server.port(), "/api/movies", R"({"book": {"id": "m1"}})"));
    EXPECT_EQ(read_file(server.data_dir() / "movies.csv"),
              movies_header + "Alien,Ridley Scott,1979,9,2024-02-03,,m1,\r\n");
    expect_json_answer(
        get(server.port(), "/api/movies"), 200,
        R"([{"title": "Alien", "director": "Ridley Scott", "year": "1979", "my_rating": "9", )"
        R"("date_watched": "2024-02-03", "recommended_by": "", "id": "m1", "summary_path": ""}])");
    expect_json_answer(get(server.port(), "/api/books"), 200, "[]");
}

TEST(JournalStore, HandEditedTableIsReadAsWrittenAndRewrittenInCanonicalForm) {
    server_process server;
    const fs::path books = server.data_dir() / "books.csv";
    // A spreadsheet's export: byte-order mark, LF line ends, a renamed and an added column,
    // a short record, a record too long, and a quoted value spanning lines.
    write_file(books, "\xEF\xBB\xBFtitle,writer,year,id,shelf\n"
                      "\"Dune\",Frank Herbert,1965,1,sf\n"
                      "\n"
                      "Emma\n"
                      "\"Two\rlines\",X,2000,3,,overflow\n");
    expect_json_answer(
        get(server.port(), "/api/books"), 200,
        R"([{"title": "Dune", "writer": "Frank Herbert", "year": "1965", "id": "1", "shelf": "sf"}, )"
        R"({"title": "Emma", "writer": null, "year": null, "id": null, "shelf": null}, )"
        R"({"title": "Two\nlines", "writer": "X", "year": "2000", "id": "3", "shelf": ""}])");

    expect_json_answer(post(server.port(), "/api/books",
                            R"({"book": {"title": "Nothing", "id": "9"}, "action": "update"})"),
                       200, success);
    // The known columns come first, the others follow with their cells; what lies beyond
    // the header has no name and is not kept.
    const std::string canonical = books_header.substr(0, books_header.size() - 2) +
                                  ",writer,shelf\r\n" + "Dune,,1965,,,,1,,Frank Herbert,sf\r\n" +
                                  "Emma,,,,,,,,,\r\n" + "\"Two\nlines\",,2000,,,,3,,X,\r\n";
    EXPECT_EQ(read_file(books), canonical);

    // Unknown actions also rewrite, and change nothing more.
    expect_json_answer(
        post(server.port(), "/api/books", R"({"book": {"id": "1"}, "action": "remove"})"), 200,
        success);
    EXPECT_EQ(read_file(books), canonical);
}

TEST(JournalStore, DuplicateIdsAreAllUpdatedAndAllDeleted) {
    server_process server;
    const fs::path books = server.data_dir() / "books.csv";
    for (const char* title : {"First", "Second"}) {
        post(server.port(), "/api/books",
             std::string(R"({"book": {"title": ")") + title + R"(", "id": "7"}})");
    }
    post(server.port(), "/api/books", R"({"book": {"title": "Other", "id": "8"}})");
    expect_json_answer(post(server.port(), "/api/books",
                            R"({"book": {"title": "Same", "id": "7"}, "action": "update"})"),
                       200, success);
    EXPECT_EQ(read_file(books), books_header + "Other,,,,,,8,\r\nSame,,,,,,7,\r\nSame,,,,,,7,\r\n");
    // A numeric id names no stored row. A delete answers the rows it removed.
    expect_json_answer(
        post(server.port(), "/api/books", R"({"book": {"id": 7}, "action": "delete"})"), 200,
        R"({"success": true, "removed": []})");
    EXPECT_EQ(read_file(books), books_header + "Other,,,,,,8,\r\nSame,,,,,,7,\r\nSame,,,,,,7,\r\n");
    const std::string same = R"({"title": "Same", "author": "", "year": "", "my_rating": "", )"
                             R"("date_finished": "", "recommended_by": "", "id": "7", )"
                             R"("summary_path": ""})";
    expect_json_answer(
        post(server.port(), "/api/books", R"({"book": {"id": "7"}, "action": "delete"})"), 200,
        R"({"success": true, "removed": [)" + same + ", " + same + "]}");
    EXPECT_EQ(read_file(books), books_header + "Other,,,,,,8,\r\n");
}

TEST(JournalStore, ImportOfFiveThousandBooksIsStoredInOneRequest) {
    server_process server;
    post(server.port(), "/api/books", R"({"book": {"title": "Kept only if listed", "id": "1"}})");
    nlohmann::ordered_json books = nlohmann::ordered_json::array();
    std::string expected = books_header;
    for (int id = 1; id <= 5000; ++id) {
        const std::string title = "Imported \u00e9dition " + std::to_string(id);
        books.push_back({{"id", std::to_string(id)},
                         {"title", title},
                         {"author", ""},
                         {"year", nullptr},
                         {"my_rating", 4},
                         {"date_finished", "2024-03-01"},
                         {"recommended_by", "Goodreads"},
                         {"cover", nullptr}});
        expected += title + ",,,4,2024-03-01,Goodreads," + std::to_string(id) + ",\r\n";
    }
    const nlohmann::ordered_json body = {{"action", "import"}, {"books", books}};
    expect_json_answer(post(server.port(), "/api/books", body.dump()), 200, success);
    EXPECT_EQ(read_file(server.data_dir() / "books.csv"), expected);
}

TEST(JournalStore, RefusedChangesAnswer500AndLeaveTheFileAlone) {
    server_process server;
    const fs::path books = server.data_dir() / "books.csv";
    const std::string before = "title,id\nDune,1\n"; // not canonical: a rewrite would show
    write_file(books, before);
    for (const std::string body : {
             R"({"book": "Dune", "action": "add"})",
             R"({"book": null})",
             R"({"book": [{"id": "1"}], "action": "update"})",
             R"({"book": 1, "action": "delete"})",
             R"({"action": "delete"})",
             R"({"movie": {"id": "1"}})",
             R"(["not", "an", "object"])",
             R"({"book": {"id": "2", "title": "Emma", "my_rating": 4.3}})",
         }) {
        expect_failure(post(server.port(), "/api/books", body));
        EXPECT_EQ(read_file(books), before) << body;
    }
    EXPECT_EQ(leftovers(server.data_dir(), {"books.csv", ".stignore", "logs"}),
              std::vector<std::string>{});
}

TEST(JournalStore, TableThatIsNotUtf8GetsNoAnswerButTheServerKeepsServing) {
    server_process server;
    const fs::path books = server.data_dir() / "books.csv";
    const std::string latin1 = books_header + "Caf\xE9,,,,,,1,\r\n";
    write_file(books, latin1);
    write_file(server.data_dir() / "movies.csv", movies_header);

    EXPECT_FALSE(get(server.port(), "/api/books").answered);
    expect_json_answer(get(server.port(), "/api/movies"), 200, "[]");
    expect_failure(post(server.port(), "/api/books", R"({"book": {"id": "2"}})"));
    EXPECT_EQ(read_file(books), latin1);

    // The same text in UTF-8, repaired by hand, is served again.
    write_file(books, books_header + "Caf\xC3\xA9,,,,,,1,\r\n");
    expect_json_answer(
        get(server.port(), "/api/books"), 200,
        R"([{"title": "Caf\u00e9", "author": "", "year": "", "my_rating": "", )"
        R"("date_finished": "", "recommended_by": "", "id": "1", "summary_path": ""}])");

    // A folder in the table's place can't be read either.
    fs::remove(books);
    fs::create_directory(books);
    EXPECT_FALSE(get(server.port(), "/api/books").answered);
    expect_failure(post(server.port(), "/api/books", R"({"book": {"id": "2"}})"));
    EXPECT_TRUE(fs::is_directory(books));
    expect_json_answer(get(server.port(), "/api/movies"), 200, "[]");
}

TEST(JournalStore, TableKeptElsewhereThroughALinkStaysThere) {
    server_process server;
    const fs::path elsewhere = server.data_dir().parent_path() / "synced/books.csv";
    write_file(elsewhere, books_header + "Emma,,,,,,2,\r\n");
    fs::create_symlink(elsewhere, server.data_dir() / "books.csv");

    expect_json_answer(
        post(server.port(), "/api/books", R"({"book": {"title": "Dune", "id": "1"}})"), 200,
        success);
    EXPECT_TRUE(fs::is_symlink(server.data_dir() / "books.csv"));
    EXPECT_EQ(read_file(elsewhere), books_header + "Dune,,,,,,1,\r\nEmma,,,,,,2,\r\n");
    EXPECT_EQ(leftovers(elsewhere.parent_path(), {"books.csv"}), std::vector<std::string>{});
}

TEST(JournalStore, WriteThatFailsPartWayLeavesTheOldTableByteForByte) {
    // The server may write files of 4 KiB at most: the new table below is larger, so the
    // write of its temporary file fails after the first 4 KiB, as on a full disk.
    server_options options;
    options.file_size_limit = 4096;
    server_process server(options);
    const fs::path books = server.data_dir() / "books.csv";
    std::string before = books_header;
    for (int i = 0; before.size() < 3000; ++i) {
        before +=
            "Title " + std::to_string(i) + ",Author,1900,3,,,id" + std::to_string(i) + ",\r\n";
    }
    write_file(books, before);

    const std::string long_title(2000, 'x');
    const std::string error = expect_failure(post(
        server.port(), "/api/books", R"({"book": {"title": ")" + long_title + R"(", "id": "n"}})"));
    EXPECT_NE(error.find("books.csv"), std::string::npos) << error;
    EXPECT_EQ(read_file(books), before);
    EXPECT_EQ(leftovers(server.data_dir(), {"books.csv", ".stignore", "logs"}),
              std::vector<std::string>{});

    // A change that fits is written as usual.
    const http_reply deleted =
        post(server.port(), "/api/books", R"({"book": {"id": "id0"}, "action": "delete"})");
    EXPECT_EQ(deleted.status, 200) << deleted.body;
    EXPECT_EQ(read_file(books), books_header + before.substr(before.find("Title 1,")));
}

} // namespace
} // namespace quillora::testing
