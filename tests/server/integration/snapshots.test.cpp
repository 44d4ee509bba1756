// Snapshots through the real server: what one keeps, the list of them, and a restore that
// puts a snapshot's tables and logs back after keeping the journal as it was.
#include "data_files.hpp"
#include "expected_answers.hpp"
#include "server_process.hpp"

#include <ctime>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using files = std::map<std::string, std::string>;

// A server whose local time is UTC, so that the test knows the names it gives.
server_options in_utc() {
    server_options options;
    options.environment["TZ"] = "UTC";
    return options;
}

std::string take_snapshot(const server_process& server) {
    const http_reply reply = post(server.port(), "/api/snapshots", "{}");
    EXPECT_EQ(reply.status, 200) << reply.body;
    const json answer = json::parse(reply.body);
    EXPECT_EQ(answer.size(), 1u) << reply.body;
    return answer.value("name", "");
}

json listed_snapshots(const server_process& server) {
    const http_reply reply = get(server.port(), "/api/snapshots");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.header("Content-Type"), "application/json");
    return json::parse(reply.body);
}

http_reply restore(const server_process& server, const json& name) {
    return post(server.port(), "/api/snapshots/restore", json{{"name", name}}.dump());
}

std::string utc_name(std::time_t when) {
    std::tm utc{};
    ::gmtime_r(&when, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H-%M-%S", &utc);
    return text;
}

const std::string books_v1 = books_header +
                             "Dune,Frank Herbert,1965,5,,,b1,logs/books/dune.md\r\n" +
                             "Emma,Jane Austen,1815,4,,,b2,\r\n";
const std::string books_v2 = books_header + "Changed,,,,,,b9,\r\n";

TEST(Snapshots, RestorePutsTheSnapshotBackAfterKeepingTheJournalAsItWas) {
    server_process server(in_utc());
    const fs::path data = server.data_dir();
    write_file(data / "books.csv", books_v1);
    write_file(data / "logs/books/dune.md", "# Dune v1");
    write_file(data / "logs/movies/sub/alien.md", "# Alien");
    write_file(data / "logs/notes.txt", "kept with the logs");
    // A sync tool's conflict copy waits to be merged; restored, it would ask for a merge again.
    write_file(data / "logs/books/dune.sync-conflict-20261217-101500-ABCDEFG.md",
               "# Dune elsewhere");
    write_file(data / "covers/openlibrary-1-M.jpg", "\xFF\xD8\xFF image");
    write_file(data / ".env", "USER_NAME=Ada\n");

    const std::string first = take_snapshot(server);
    EXPECT_TRUE(std::regex_match(first, std::regex(R"(\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d(-\d+)?)")))
        << first;
    // The tables there and the whole logs folder but conflict copies; no covers, no settings,
    // no table made up.
    EXPECT_EQ(snapshot(data / "backups" / first),
              (files{{"books.csv", books_v1},
                     {"logs", "<folder>"},
                     {"logs/books", "<folder>"},
                     {"logs/books/dune.md", "# Dune v1"},
                     {"logs/movies", "<folder>"},
                     {"logs/movies/sub", "<folder>"},
                     {"logs/movies/sub/alien.md", "# Alien"},
                     {"logs/notes.txt", "kept with the logs"}}));
    EXPECT_EQ(listed_snapshots(server),
              (json::array({{{"name", first}, {"books", 2}, {"movies", 0}, {"logs", 2}}})));

    write_file(data / "books.csv", books_v2);
    write_file(data / "movies.csv", movies_header + "Heat,,,,,,m1,\r\n");
    write_file(data / "logs/books/dune.md", "# Dune v2");
    write_file(data / "logs/books/new.md", "# New since");
    const auto changed = snapshot(data);

    const http_reply reply = restore(server, first);
    EXPECT_EQ(reply.status, 200) << reply.body;
    const json answer = json::parse(reply.body);
    const std::string before = answer.value("snapshot", "");
    EXPECT_EQ(answer, (json{{"success", true}, {"snapshot", before}}));
    EXPECT_NE(before, first);

    EXPECT_EQ(read_file(data / "books.csv"), books_v1);
    EXPECT_EQ(read_file(data / "movies.csv"), movies_header); // not in the snapshot: empty
    EXPECT_EQ(read_file(data / "logs/books/dune.md"), "# Dune v1");
    EXPECT_EQ(read_file(data / "logs/movies/sub/alien.md"), "# Alien");
    EXPECT_EQ(read_file(data / "logs/books/new.md"), "# New since"); // no log is ever deleted

    // The journal as it was before the restore, kept in its own snapshot.
    const auto kept = snapshot(data / "backups" / before);
    EXPECT_EQ(kept.at("books.csv"), books_v2);
    EXPECT_EQ(kept.at("movies.csv"), changed.at("movies.csv"));
    EXPECT_EQ(kept.at("logs/books/dune.md"), "# Dune v2");
    EXPECT_EQ(kept.at("logs/books/new.md"), "# New since");
    EXPECT_EQ(listed_snapshots(server),
              (json::array({{{"name", before}, {"books", 1}, {"movies", 1}, {"logs", 3}},
                            {{"name", first}, {"books", 2}, {"movies", 0}, {"logs", 2}}})));

    // Snapshots are no journal data: the logs listed are those of logs/ alone.
    EXPECT_EQ(json::parse(get(server.port(), "/api/logs").body).size(), 3u);
    EXPECT_EQ(read_file(data / "covers/openlibrary-1-M.jpg"), "\xFF\xD8\xFF image");
}

TEST(Snapshots, ASecondWithinTheSameSecondIsNumberedAndTheListIsNewestFirst) {
    server_process server(in_utc());
    const fs::path backups = server.data_dir() / "backups";
    // The names of the coming seconds are taken, so the server's snapshot must be numbered.
    const std::time_t now = std::time(nullptr);
    for (std::time_t second = now; second < now + 5; ++second) {
        fs::create_directories(backups / utc_name(second));
    }
    const std::string numbered = take_snapshot(server);
    EXPECT_TRUE(std::regex_match(numbered, std::regex(R"(.*T\d\d-\d\d-\d\d-2)"))) << numbered;
    EXPECT_TRUE(fs::is_directory(backups / numbered.substr(0, numbered.size() - 2)));

    fs::remove_all(backups);
    for (const std::string name :
         {"2020-01-01T00-00-00", "2020-01-01T00-00-00-2", "2020-01-01T00-00-00-10",
          "2019-12-31T23-59-59", "2020-01-01T00-00-00-99"}) {
        fs::create_directories(backups / name / "logs");
    }
    // Not of the snapshot form, or no folder: never listed.
    for (const std::string name :
         {"notes", "2020-01-01T00-00-00-1", "2020-01-01T00-00-00-02", "2020-01-01 00-00-00",
          "2020-01-01T00-00-0x", ".2020-01-01T00-00-00.quillora-tmp-AbC123"}) {
        fs::create_directories(backups / name);
    }
    write_file(backups / "2021-01-01T00-00-00", "a file");
    std::vector<std::string> names;
    for (const json& each : listed_snapshots(server)) {
        names.push_back(each.at("name"));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"2020-01-01T00-00-00-99", "2020-01-01T00-00-00-10",
                                               "2020-01-01T00-00-00-2", "2020-01-01T00-00-00",
                                               "2019-12-31T23-59-59"}));
}

TEST(Snapshots, ARestoreOfNoSnapshotIsRefusedAndChangesNothing) {
    server_process server;
    write_file(server.data_dir() / "books.csv", books_v1);
    fs::create_directories(server.data_dir() / "backups/2020-01-01T00-00-00");
    const auto before = snapshot(server.data_dir());
    const struct {
        json name;
        int status;
        std::string error;
    } cases[] = {
        {"../books.csv", 400, "'../books.csv' is not the name of a snapshot"},
        {"2020-01-01T00-00-00/..", 400, "'2020-01-01T00-00-00/..' is not the name of a snapshot"},
        {"", 400, "'' is not the name of a snapshot"},
        {5, 400, "'name' must be text"},
        {nullptr, 400, "'name' must be text"},
        {"2020-01-02T00-00-00", 404,
         "there is no snapshot 2020-01-02T00-00-00 in " + (server.data_dir() / "backups").string()},
    };
    for (const auto& test : cases) {
        const http_reply reply = restore(server, test.name);
        EXPECT_EQ(reply.status, test.status) << test.name;
        EXPECT_EQ(json::parse(reply.body), json({{"error", test.error}})) << reply.body;
    }
    EXPECT_EQ(snapshot(server.data_dir()), before);
}

// logs/ leading back to the data folder would put the settings and every earlier snapshot
// into each new one.
TEST(Snapshots, LogsLinkedBackToTheDataFolderAddNothing) {
    server_process server(in_utc());
    const fs::path data = server.data_dir();
    write_file(data / "books.csv", books_v1);
    write_file(data / ".env", "GEMINI_API_KEY=secret\n");
    fs::remove(data / "logs");
    fs::create_directory_symlink(".", data / "logs");
    for (int taken = 0; taken < 3; ++taken) {
        const std::string name = take_snapshot(server);
        EXPECT_EQ(snapshot(data / "backups" / name), (files{{"books.csv", books_v1}})) << name;
    }
}

// Snapshots travel with sync, so a snapshot's table or logs folder may be a link to anywhere:
// what lies behind it never enters the journal.
TEST(Snapshots, ARestoreOfASnapshotWithLinkedPartsIsRefusedAndReadsNothingBehindThem) {
    server_process server;
    const fs::path data = server.data_dir();
    const fs::path outside = data.parent_path() / "outside";
    write_file(outside / "books.csv", books_v2);
    write_file(outside / "logs/books/stranger.md", "from outside");
    write_file(data / "books.csv", books_v1);
    const struct {
        std::string part;
        fs::path leads_to;
        std::string error;
    } cases[] = {
        {"books.csv", outside / "books.csv",
         "its books.csv is not a file of its own (a link or other entry)"},
        {"movies.csv", data / "books.csv",
         "its movies.csv is not a file of its own (a link or other entry)"},
        {"logs", outside / "logs", "its logs is not a folder of its own (a link or other entry)"},
    };
    for (const auto& test : cases) {
        const std::string name = "2020-01-01T00-00-0" + std::to_string(&test - cases);
        const fs::path kept = data / "backups" / name;
        write_file(kept / "books.csv", books_v1);
        fs::remove(kept / test.part);
        fs::create_symlink(test.leads_to, kept / test.part);
        const auto before = snapshot(data);
        const http_reply reply = restore(server, name);
        EXPECT_EQ(reply.status, 409) << test.part;
        EXPECT_EQ(json::parse(reply.body),
                  json({{"error", "snapshot " + name + " is not restored: " + test.error}}))
            << reply.body;
        EXPECT_EQ(snapshot(data), before) << test.part;
    }
    // A link among its logs is left behind, and the answer says so.
    const fs::path kept = data / "backups/2020-01-01T00-00-09";
    write_file(kept / "books.csv", books_v1);
    write_file(kept / "logs/books/dune.md", "kept");
    fs::create_symlink(outside / "logs/books/stranger.md", kept / "logs/books/stranger.md");
    const http_reply reply = restore(server, "2020-01-01T00-00-09");
    EXPECT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(json::parse(reply.body).value("skipped", json()),
              json({"logs/books/stranger.md is a link or other entry, not a file of the "
                    "snapshot's own"}));
    EXPECT_EQ(read_file(data / "logs/books/dune.md"), "kept");
    EXPECT_FALSE(fs::exists(fs::symlink_status(data / "logs/books/stranger.md")));
}

} // namespace
} // namespace quillora::testing
