// GET /api/events through the real server: every change another program makes to the data
// folder arrives once, named by its part, and the server's own writes never do.
#include "data_files.hpp"
#include "event_stream_client.hpp"
#include "expected_answers.hpp"
#include "server_process.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// Long enough for any event to come, short enough for many cases in a row.
constexpr auto arrival_time = 2000ms;
// A change the server wrongly reported would have come within this time.
constexpr auto quiet_time = 1000ms;

// Names in the conflict-copy pattern, one for a table and one for a log, both expected to be
// reported as the conflicts part.
const std::string table_copy = "books.sync-conflict-20261217-101500-ABCDEFG.csv";
const std::string log_copy = "logs/books/dune.sync-conflict-20261217-101500-ABCDEFG.md";

// The data line of a change event naming `names`, as the server writes it.
std::string parts(std::initializer_list<const char*> names) {
    // parts({"books", "logs"}) gives {"parts": ["books", "logs"]}, with the quoting and
    // comma-space spacing the server's text must match exactly.
    std::string listed;
    for (const char* name : names) {
        listed += (listed.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    }
    return "{\"parts\": [" + listed + "]}";
}

// Writes `bytes` to `file` as Syncthing does: a temporary file beside it, renamed over it.
void write_as_sync_tool(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    // The temporary name starts with a dot and ends in .tmp, so only the rename onto the real name
    // may be reported.
    const fs::path temporary =
        file.parent_path() / (".syncthing." + file.filename().string() + ".tmp");
    write_file(temporary, bytes);
    fs::rename(temporary, file);
}

void expect_one_change(event_stream_client& events, const std::string& expected,
                       const std::string& what) {
    // Waits arrival_time for the event, then 300 ms more to catch a duplicate, since each change
    // must arrive once.
    EXPECT_EQ(events.next_change(arrival_time), expected) << what;
    EXPECT_EQ(events.next_change(300ms), std::nullopt) << what << ": a second event";
}

class ChangeEvents : public ::testing::Test {
protected:
    // Each test gets a fresh server and data folder. data is initialised after server because
    // server is declared first.
    server_process server;
    fs::path data = server.data_dir();
};

TEST_F(ChangeEvents, StreamOpensAtOnceWithItsHeaders) {
    event_stream_client events(server.port());
    const http_reply opening = parse_reply(events.opening());
    EXPECT_EQ(opening.status, 200);
    EXPECT_EQ(opening.header("Content-Type"), "text/event-stream");
    EXPECT_EQ(opening.header("Cache-Control"), "no-cache");
    EXPECT_EQ(opening.header("Access-Control-Allow-Origin"), "http://" + server.host());
    // A retry hint of 1000 ms and a comment line, and nothing else: no change is sent on
    // connecting.
    EXPECT_EQ(opening.body, "retry: 1000\n\n: connected\n\n");
}

TEST_F(ChangeEvents, StreamRefusesAForeignHost) {
    // A Host header other than the server's is refused with 403.
    event_stream_client events(server.port(), "evil.example:80");
    EXPECT_EQ(parse_reply(events.opening()).status, 403);
}

TEST_F(ChangeEvents, EachForeignChangeArrivesOnceNamingItsPart) {
    // One stream serves all cases in order. Each must produce exactly one event before the next
    // change is made, so a late or doubled event fails its own case or the next.
    event_stream_client events(server.port());
    const struct {
        std::string what;
        std::function<void()> change;
        std::string expected;
    } cases[] = {
        {"books.csv replaced", [&] { write_as_sync_tool(data / "books.csv", books_header); },
         parts({"books"})},
        {"movies.csv replaced", [&] { write_as_sync_tool(data / "movies.csv", movies_header); },
         parts({"movies"})},
        {"a log in a new folder",
         [&] { write_as_sync_tool(data / "logs/books/dune.md", "# Dune\n"); }, parts({"logs"})},
        {"a log written in place", [&] { write_file(data / "logs/books/dune.md", "# Dune!\n"); },
         parts({"logs"})},
        {".env replaced", [&] { write_as_sync_tool(data / ".env", "USER_NAME=Bea\n"); },
         parts({"settings"})},
        {"a table's conflict copy", [&] { write_as_sync_tool(data / table_copy, books_header); },
         parts({"conflicts"})},
        {"a log's conflict copy", [&] { write_as_sync_tool(data / log_copy, "# Dune\n"); },
         parts({"conflicts"})},
        {"a log removed", [&] { fs::remove(data / "logs/books/dune.md"); }, parts({"logs"})},
        {"a table and a log at once",
         [&] {
             // Two writes close together are expected in one event naming both parts, books before
             // logs, though the log was written first.
             write_as_sync_tool(data / "logs/a.md", "a");
             write_as_sync_tool(data / "books.csv", books_header);
         },
         parts({"books", "logs"})},
    };
    for (const auto& each : cases) {
        each.change();
        expect_one_change(events, each.expected, each.what);
    }
}

TEST_F(ChangeEvents, FilesNobodyReadsGiveNoEvent) {
    event_stream_client events(server.port());
    fs::create_directories(data / "logs/books");
    // Making folders is not a change to any part.
    EXPECT_EQ(events.next_change(quiet_time), std::nullopt) << "an empty folder made";
    // Temporary files of the server and the sync tool, a non-.md file under logs, backups, covers,
    // the sync-conflicts folder, sync-tool metadata folders and an unknown CSV.
    for (const char* name :
         {".books.csv.quillora-tmp-a1B2c3", ".syncthing.books.csv.tmp", "~syncthing~books.csv.tmp",
          "logs/books/.dune.md.quillora-tmp-a1B2c3", "logs/books/.syncthing.dune.md.tmp",
          "logs/books/notes.txt", "backups/2026-12-17T10-15-00/books.csv", "covers/a.jpg",
          "sync-conflicts/books.sync-conflict-20261217-101500-ABCDEFG.csv", ".stfolder/x",
          ".stversions/books.csv", "notes.csv"}) {
        write_file(data / name, "x");
    }
    write_as_sync_tool(data / "movies.csv", movies_header);
    // The change that counts comes alone: nothing before it was taken for one.
    EXPECT_EQ(events.next_change(arrival_time), parts({"movies"}));
}

TEST_F(ChangeEvents, TheServersOwnWritesGiveNoEvent) {
    event_stream_client events(server.port());
    // The conflict copy is made first so that the settle request below has a file to settle. Its
    // event is consumed here so it can't be mistaken for one from the server's writes.
    write_as_sync_tool(data / log_copy, "# Dune\n"); // for the settle below
    ASSERT_EQ(events.next_change(arrival_time), parts({"conflicts"}));
    // Writes through the table, log, import, settings, snapshot and settle routes.
    const std::pair<std::string, json> writes[] = {
        {"/api/books", {{"action", "add"}, {"book", {{"title", "Dune"}, {"id", "1"}}}}},
        {"/api/movies", {{"action", "add"}, {"movie", {{"title", "Alien"}, {"id", "1"}}}}},
        {"/api/logs", {{"path", "logs/books/new/dune.md"}, {"content", "# Dune"}}},
        {"/api/logs",
         {{"action", "import"},
          {"logs", {{{"path", "logs/movies/alien.md"}, {"content", "# Alien"}}}}}},
        {"/api/config", {{"USER_NAME", "Bea"}}},
        {"/api/snapshots", json::object()},
        {"/api/conflicts/settle", {{"files", {log_copy}}}},
    };
    for (const auto& [target, body] : writes) {
        const http_reply reply = post(server.port(), target, body.dump());
        EXPECT_EQ(reply.status, 200) << target << ": " << reply.body;
    }
    // One quiet_time with no event covers all seven writes at once.
    EXPECT_EQ(events.next_change(quiet_time), std::nullopt);
    // A foreign change after them still arrives, so the silence did not come from a dead stream.
    write_as_sync_tool(data / "books.csv", books_header);
    EXPECT_EQ(events.next_change(arrival_time), parts({"books"}));
}

TEST_F(ChangeEvents, FoldersThatComeLaterAreWatched) {
    event_stream_client events(server.port());
    // Nested folders made after the start. The log written inside them must still be seen, so new
    // folders get watched.
    fs::create_directories(data / "logs/a/b");
    EXPECT_EQ(events.next_change(quiet_time), std::nullopt);
    write_as_sync_tool(data / "logs/a/b/c.md", "c");
    expect_one_change(events, parts({"logs"}), "a log in a folder made after the start");

    // A folder moved in brings its logs, and is watched from then on.
    temporary_folder elsewhere;
    write_file(elsewhere.path() / "films/d.md", "d");
    // A rename from outside the data folder brings in a folder that already holds a log, and that
    // alone must give one logs event.
    fs::rename(elsewhere.path() / "films", data / "logs/films");
    expect_one_change(events, parts({"logs"}), "a folder of logs moved in");
    write_as_sync_tool(data / "logs/films/e.md", "e");
    expect_one_change(events, parts({"logs"}), "a log in the folder moved in");
}

TEST_F(ChangeEvents, StreamOutlastsTheRequestTimeLimit) {
    event_stream_client events(server.port());
    // Sleeping past the limit shows the stream is not closed like an ordinary slow request.
    std::this_thread::sleep_for(6s); // past the 5 s a request may take
    write_as_sync_tool(data / "books.csv", books_header);
    EXPECT_EQ(events.next_change(arrival_time), parts({"books"}));
}

TEST(ChangeEventsThroughALink, LogsFolderLeadingElsewhereIsWatched) {
    temporary_folder data;
    temporary_folder elsewhere;
    fs::create_directories(elsewhere.path() / "books");
    // logs is a symlink to a folder outside the data folder. Changes made through the target's own
    // path must still be reported.
    fs::create_directory_symlink(elsewhere.path(), data.path() / "logs");
    server_options options;
    options.data_dir = data.path();
    // This test has its own server because the data folder must be laid out before the server
    // starts.
    server_process server(options);
    event_stream_client events(server.port());
    write_as_sync_tool(elsewhere.path() / "books/dune.md", "# Dune");
    EXPECT_EQ(events.next_change(arrival_time), parts({"logs"}));
}

TEST_F(ChangeEvents, EveryOpenStreamGetsEachChange) {
    event_stream_client first(server.port());
    // Both streams must get the same event: one reader doesn't take it from the other.
    event_stream_client second(server.port());
    write_as_sync_tool(data / "books.csv", books_header);
    EXPECT_EQ(first.next_change(arrival_time), parts({"books"}));
    EXPECT_EQ(second.next_change(arrival_time), parts({"books"}));
}

TEST_F(ChangeEvents, WatchesMoveWithTheDataFolder) {
    temporary_folder other;
    const fs::path next = other.path() / "journal";
    event_stream_client events(server.port());
    const http_reply switched =
        post(server.port(), "/api/data-folder/switch",
             json{{"path", next.string()}, {"mode", "open"}, {"userName", "Bea"}}.dump());
    ASSERT_EQ(switched.status, 200) << switched.body;
    // Nothing the switch writes into the new folder may be reported.
    EXPECT_EQ(events.next_change(quiet_time), std::nullopt) << "the switch's own writes";

    write_as_sync_tool(data / "books.csv", books_header);
    // The old folder is no longer watched, so a change there gives nothing.
    EXPECT_EQ(events.next_change(quiet_time), std::nullopt) << "the folder left";
    write_as_sync_tool(next / "movies.csv", movies_header);
    // The new folder is watched: movies.csv written there arrives.
    EXPECT_EQ(events.next_change(arrival_time), parts({"movies"}));
}

} // namespace
} // namespace quillora::testing
