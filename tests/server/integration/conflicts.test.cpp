// A sync tool's conflict copies through the real server: listed beside the files they are
// versions of, settled into sync-conflicts/ and never deleted, and never taken for logs.
#include "data_files.hpp"
#include "expected_answers.hpp"
#include "server_process.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

const std::string stamp = ".sync-conflict-20261217-101500-ABCDEFG";
const std::string table_copy = "books" + stamp + ".csv";
const std::string log_copy = "logs/books/dune" + stamp + ".md";

// A reply other than 200 fails the test but is still parsed, so a body that is not JSON makes
// json::parse throw and ends the test there.
json get_json(const server_process& server, const std::string& target) {
    const http_reply reply = get(server.port(), target);
    EXPECT_EQ(reply.status, 200) << target;
    return json::parse(reply.body);
}

// The files go in as any JSON value under "files", so a test can send a string or a list holding a
// number and see it refused.
http_reply settle(const server_process& server, const json& files) {
    return post(server.port(), "/api/conflicts/settle", json{{"files", files}}.dump());
}

// The regex must match the whole string: a four-digit year through seconds and a literal Z, so
// fractions of a second or an offset such as +01:00 do not count as a UTC second.
bool is_utc_second(const json& time) {
    return time.is_string() && std::regex_match(time.get<std::string>(),
                                                std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)"));
}

// The list names the copies with their sizes and times and reads none of them: the page asks
// for it at start and on every change, and a copy may be tens of megabytes.
TEST(Conflicts, ListsCopiesBesideTheFilesTheyAreVersionsOfWithoutReadingThem) {
    server_process server;
    const fs::path data = server.data_dir();
    // The copy gets the same rows as books.csv, so the rows the merge reads from it can later be
    // compared with what /api/books returns.
    const std::string rows = books_header + "Dune,Frank Herbert,1965,5,,,1,\r\n";
    write_file(data / "books.csv", rows);
    write_file(data / table_copy, rows);
    // The 0xFF byte is not valid UTF-8 and no movies.csv exists, so this copy is listed with no
    // current file and its contents come back as an error.
    write_file(data / ("movies" + stamp + ".csv"), "title\r\n\xFF\r\n");
    write_file(data / "logs/books/dune.md", "# Dune\n");
    write_file(data / log_copy, "# Dune\r\nthe other computer\r\n");
    // No logs/films/gone.md is written, so this log copy has nothing current beside it.
    write_file(data / ("logs/films/gone" + stamp + ".md"), "# Gone");
    // A .txt copy is neither a table nor a log, so it must appear in neither list; that is why
    // each list holds just two entries.
    write_file(data / ("notes" + stamp + ".txt"), "not a table");

    const json listed = get_json(server, "/api/conflicts");
    // The notes copy is left out, so only the books and movies copies count, listed books first.
    ASSERT_EQ(listed["tables"].size(), 2u) << listed;
    const json& books = listed["tables"][0];
    EXPECT_EQ(books["table"], "books");
    EXPECT_EQ(books["file"], table_copy);
    // Size is the copy's byte count on disk, which equals rows.size() because the bytes written
    // are exactly rows.
    EXPECT_EQ(books["size"], rows.size());
    EXPECT_TRUE(is_utc_second(books["modified"])) << books;
    EXPECT_TRUE(is_utc_second(books["currentModified"])) << books;
    const json& movies = listed["tables"][1];
    EXPECT_EQ(movies["table"], "movies");
    EXPECT_EQ(movies["currentModified"], nullptr);

    ASSERT_EQ(listed["logs"].size(), 2u) << listed;
    const json& dune = listed["logs"][0];
    EXPECT_EQ(dune["path"], "logs/books/dune.md");
    EXPECT_EQ(dune["file"], log_copy);
    // 28 is the raw byte count with CRLFs kept: "# Dune" is 6 bytes and "the other computer" is
    // 18, plus two bytes per CRLF, so 6 + 2 + 18 + 2 = 28.
    EXPECT_EQ(dune["size"], 28);
    EXPECT_TRUE(is_utc_second(dune["modified"]) && is_utc_second(dune["currentModified"]));
    const json& gone = listed["logs"][1];
    EXPECT_EQ(gone["path"], "logs/films/gone.md");
    EXPECT_EQ(gone["currentModified"], nullptr);
    // The list only names files, so none of the members that reading a copy would add may be
    // present.
    for (const json& copy : {books, movies, dune, gone}) {
        for (const char* read : {"rows", "content", "current", "error"}) {
            EXPECT_FALSE(copy.contains(read)) << read << " in " << copy;
        }
    }

    // The merge reads them: rows as the table gives them, texts as the logs do, each beside
    // what was listed, and an error in place of a copy that can't be read.
    const http_reply reply = post(server.port(), "/api/conflicts/contents", "{}");
    ASSERT_EQ(reply.status, 200) << reply.body;
    const json contents = json::parse(reply.body);
    // The copy holds the same bytes as books.csv, so its rows must equal the JSON that /api/books
    // gives for the current table.
    EXPECT_EQ(contents["tables"][0]["rows"], get_json(server, "/api/books"));
    EXPECT_EQ(contents["tables"][0]["file"], table_copy);
    EXPECT_FALSE(contents["tables"][1].contains("rows"));
    // The error only has to mention UTF-8; its other wording is free.
    EXPECT_NE(contents["tables"][1]["error"].get<std::string>().find("UTF-8"), std::string::npos)
        << contents["tables"][1];
    // Each CRLF in the copy comes back as LF, the same way the logs are read, while the listed
    // size stayed at the 28 raw bytes.
    EXPECT_EQ(contents["logs"][0]["content"], "# Dune\nthe other computer\n");
    EXPECT_EQ(contents["logs"][0]["current"], "# Dune\n");
    // gone.md does not exist, so current is null; size 6 is the byte count of "# Gone".
    EXPECT_EQ(contents["logs"][1]["current"], nullptr);
    EXPECT_EQ(contents["logs"][1]["size"], 6);

    // The logs list the journal's logs alone.
    EXPECT_EQ(get(server.port(), "/api/logs").body, R"({"logs/books/dune.md": "# Dune\n"})");
}

// Copies larger together than a merge may read are refused before any is read.
TEST(Conflicts, ContentsBeyondTheBudgetAreRefusedWithTheTotal) {
    server_process server;
    const fs::path data = server.data_dir();
    // Each copy is 40 MiB, so the two hold 80 MiB together, above the 64 MiB budget; the message
    // reports that total.
    const std::string rows(40 * 1024 * 1024, 'x');
    write_file(data / table_copy, rows);
    // A second copy of books with another conflict name still counts towards the same total.
    write_file(data / ("books.sync-conflict-20261217-101501-ABCDEFG.csv"), rows);

    const http_reply reply = post(server.port(), "/api/conflicts/contents", "{}");
    EXPECT_EQ(reply.status, 413) << reply.body.substr(0, 200);
    EXPECT_EQ(json::parse(reply.body)["error"],
              "The conflict copies hold 80 MiB together, more than the 64 MiB that can be "
              "compared at once. Move some of them out of the data folder and merge the others "
              "first.");
    // No books.csv was written, yet the table still answers 200 after the refusal.
    EXPECT_EQ(get(server.port(), "/api/books").status, 200);
}

TEST(Conflicts, NoneListedForAJournalWithout) {
    server_process server;
    // A fresh server lists no copies. The exact text also fixes the key order and the spacing.
    EXPECT_EQ(get(server.port(), "/api/conflicts").body, R"({"tables": [], "logs": []})");
}

TEST(Conflicts, SettledCopiesMoveIntoSyncConflictsNumberedWhenTaken) {
    server_process server;
    const fs::path data = server.data_dir();
    write_file(data / table_copy, "table copy");
    write_file(data / log_copy, "log copy");
    // A file of the same name already sits in sync-conflicts/, so the copy settled now must get a
    // numbered name rather than replace it.
    write_file(data / "sync-conflicts" / table_copy, "settled before");

    const http_reply reply = settle(server, {table_copy, log_copy});
    EXPECT_EQ(reply.status, 200);
    // moved counts the files that were moved, one per name in the request.
    EXPECT_EQ(reply.body, R"({"success": true, "moved": 2})");
    EXPECT_FALSE(fs::exists(data / table_copy));
    EXPECT_FALSE(fs::exists(data / log_copy));
    EXPECT_EQ(read_file(data / "sync-conflicts" / table_copy), "settled before");
    // The number goes before the extension: books<stamp>.csv becomes books<stamp>-2.csv.
    EXPECT_EQ(read_file(data / "sync-conflicts" / ("books" + stamp + "-2.csv")), "table copy");
    // A log copy keeps its path under logs/ inside sync-conflicts/.
    EXPECT_EQ(read_file(data / "sync-conflicts" / log_copy), "log copy");
    // Copies in sync-conflicts/ are no longer listed.
    EXPECT_EQ(get(server.port(), "/api/conflicts").body, R"({"tables": [], "logs": []})");
}

TEST(Conflicts, SettleRefusedForAnyNameMovesNothing) {
    server_process server;
    const fs::path data = server.data_dir();
    write_file(data / table_copy, "table copy");
    write_file(data / "books.csv", books_header);
    // The name has the conflict form, but copies under covers/ are not ones the list offers, so
    // settling one is refused.
    write_file(data / ("covers/a" + stamp + ".jpg"), "image");
    // A folder with a log copy's name fails the regular-file check.
    fs::create_directories(data / ("logs/folder" + stamp + ".md"));
    temporary_folder elsewhere;
    write_file(elsewhere.path() / ("x" + stamp + ".md"), "outside");
    // logs/link points outside the data folder, so a copy reached through it must be refused even
    // though its name has the conflict form.
    fs::create_directory_symlink(elsewhere.path(), data / "logs/link");
    // The whole tree is recorded once; after every refused case it must be unchanged, including
    // the valid copy named first.
    const auto before = snapshot(data);

    const struct {
        json files;
        int status;
        std::string named;
    } cases[] = {
        {json{table_copy, "books.csv"}, 400, "'books.csv' is not a conflict copy"},
        {json{table_copy, "logs/../" + table_copy}, 400, "logs/../"},
        {json{table_copy, "covers/a" + stamp + ".jpg"}, 400, "covers/a"},
        {json{table_copy, "/" + table_copy}, 400, "'/books"},
        {json{table_copy, "logs/folder" + stamp + ".md"}, 400, "is not a regular file"},
        {json{table_copy, "logs/link/x" + stamp + ".md"}, 400, "leads outside"},
        {json{table_copy, "movies" + stamp + ".csv"}, 404, "does not exist"},
        {json{table_copy, 7}, 400, "as text"},
        {json(table_copy), 400, "'files' must be a list"},
    };
    // Each case pairs the valid table_copy with one bad entry, so a request that moved the good
    // file before checking the bad one would change the snapshot.
    for (const auto& each : cases) {
        const http_reply reply = settle(server, each.files);
        EXPECT_EQ(reply.status, each.status) << each.files;
        // Only a fragment of the error is matched, such as the offending name or the reason.
        EXPECT_NE(reply.body.find(each.named), std::string::npos) << reply.body;
        EXPECT_EQ(snapshot(data), before) << each.files;
    }
}

TEST(Conflicts, ALogsFolderLinkedAboveTheDataFolderHoldsNoCopies) {
    server_process server;
    const fs::path data = server.data_dir();
    const std::string above = "note" + stamp + ".md";
    write_file(data.parent_path() / above, "above the journal");
    // logs/ is replaced by a link to "..", so walks through logs/ would reach the folder above the
    // data folder.
    fs::remove_all(data / "logs");
    fs::create_directory_symlink("..", data / "logs");

    // The copy above the journal is reachable only through the link, and it must not be listed.
    EXPECT_EQ(get(server.port(), "/api/conflicts").body, R"({"tables": [], "logs": []})");
    const http_reply reply = settle(server, json{"logs/" + above});
    EXPECT_EQ(reply.status, 400);
    EXPECT_NE(reply.body.find("leads outside"), std::string::npos) << reply.body;
    // The refused settle left the file above the journal where it was, with its bytes unchanged.
    EXPECT_EQ(read_file(data.parent_path() / above), "above the journal");
}

TEST(Conflicts, SyncIgnoreFileWrittenOnlyWhereNoneIs) {
    {
        server_process server;
        // With no .stignore in the folder, the server writes the whole of sync_ignore_text at
        // start.
        EXPECT_EQ(read_file(server.data_dir() / ".stignore"), sync_ignore_text);
    }
    temporary_folder kept;
    write_file(kept.path() / ".stignore", "// mine\n");
    server_options options;
    options.data_dir = kept.path();
    server_process server(options);
    // An existing .stignore is kept byte for byte.
    EXPECT_EQ(read_file(kept.path() / ".stignore"), "// mine\n");

    temporary_folder other;
    // Opening another folder through a switch writes the ignore file there as well, since that
    // folder had none.
    const http_reply switched =
        post(server.port(), "/api/data-folder/switch",
             json{{"path", other.path().string()}, {"mode", "open"}, {"userName", "Bea"}}.dump());
    ASSERT_EQ(switched.status, 200) << switched.body;
    EXPECT_EQ(read_file(other.path() / ".stignore"), sync_ignore_text);
}

} // namespace
} // namespace quillora::testing
