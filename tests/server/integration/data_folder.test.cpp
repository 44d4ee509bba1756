// POST /api/data-folder/inspect and /api/data-folder/switch through the real server: what a
// folder holds, and the journal opened, copied or moved there, never half done.
#include "data_files.hpp"
#include "expected_answers.hpp"
#include "server_process.hpp"
#include "settings_files.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/file.h>
#include <unistd.h>

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using files = std::map<std::string, std::string>;

// Dune's row names a log in logs/, so the copy must carry that log along with the table.
const std::string books = books_header + "Dune,Frank Herbert,1965,5,,,b1,logs/books/dune.md\r\n" +
                          "Emma,Jane Austen,1815,4,,,b2,\r\n";

// A journal with something of every kind the folder holds; returns how many files it has.
std::size_t write_journal(const fs::path& folder) {
    // The Café name is UTF-8, two levels down under logs/movies/, so copying keeps non-ASCII names
    // and nested folders.
    const files content{
        {"books.csv", books},
        {"movies.csv", movies_header + "Heat,Michael Mann,1995,9,,,m1,\r\n"},
        {"logs/books/dune.md", "# Dune"},
        {"logs/movies/deep/Caf\xC3\xA9.md", "# Caf\xC3\xA9"},
        {"covers/openlibrary-1-M.jpg", std::string(9000, '\xAB')},
        {"covers/tmdb-w300-heat.jpg", "\xFF\xD8\xFF"},
        {"backups/2026-12-16T10-31-00/books.csv", books_header},
        {"backups/2026-12-16T10-31-00/logs/books/dune.md", "# Dune then"},
        {".env", "USER_NAME=Ada\nGEMINI_API_KEY=secret\n"},
    };
    for (const auto& [name, bytes] : content) {
        write_file(folder / name, bytes);
    }
    // The settings file is made private here; after a copy or move it must still have mode 0600.
    fs::permissions(folder / ".env", fs::perms(0600));
    // An empty folder adds no file to the count.
    fs::create_directories(folder / "logs/empty");
    fs::create_symlink("dune.md", folder / "logs/books/alias.md");
    // The nine written files plus the alias link; the count checked after the switch adds the
    // server's ignore file on top.
    return content.size() + 1;
}

http_reply inspect(const server_process& server, const json& path) {
    return post(server.port(), "/api/data-folder/inspect", json{{"path", path}}.dump());
}

http_reply switch_to(const server_process& server, const std::string& path,
                     const std::string& mode) {
    return post(server.port(), "/api/data-folder/switch",
                json{{"path", path}, {"mode", mode}, {"userName", "Bea"}}.dump());
}

json switched(const std::string& path, const fs::path& old, std::size_t files) {
    return json{{"success", true}, {"dataPath", path}, {"oldPath", old.string()}, {"files", files}};
}

// The folder's files but .env, which the switch records the new folder in.
files without_settings(files entries) {
    entries.erase(".env");
    return entries;
}

TEST(DataFolder, InspectCountsWhatAFolderHoldsAndCreatesNothing) {
    server_process server;
    const fs::path journal = server.home() / "journal";
    write_journal(journal);
    // A partial temporary file under logs/ must not be counted as a log.
    write_file(journal / "logs/books/.x.md.quillora-tmp-AbC123", "partial");
    const fs::path empty = server.home() / "empty";
    fs::create_directories(empty);
    const fs::path only_logs = server.home() / "only-logs";
    fs::create_directories(only_logs / "logs");
    const auto home_before = snapshot(server.home());

    // The answer for a folder, every member in its order.
    const auto found = [](const fs::path& path, bool exists, int books, int movies, int logs,
                          int covers, bool settings, bool journal) {
        return json{{"path", path.string()}, {"exists", exists},  {"books", books},
                    {"movies", movies},      {"logs", logs},      {"covers", covers},
                    {"settings", settings},  {"journal", journal}};
    };
    const struct {
        std::string path;
        json answer;
    } cases[] = {
        {"~/journal/", found(journal, true, 2, 1, 3, 2, true, true)},
        {empty.string(), found(empty, true, 0, 0, 0, 0, false, false)},
        {only_logs.string(), found(only_logs, true, 0, 0, 0, 0, false, true)},
        {" ~/new//one ", found(server.home() / "new/one", false, 0, 0, 0, 0, false, false)},
    };
    for (const auto& test : cases) {
        const http_reply reply = inspect(server, test.path);
        EXPECT_EQ(reply.status, 200) << test.path;
        EXPECT_EQ(json::parse(reply.body), test.answer) << test.path;
    }
    for (const json& path :
         {json(""), json(" "), json(5), json((journal / "books.csv").string()), json("~/a\nb")}) {
        EXPECT_EQ(inspect(server, path).status, 400) << path;
    }
    // Inspecting created nothing in home, the folder that was missing included.
    EXPECT_EQ(snapshot(server.home()), home_before);
}

TEST(DataFolder, CopyAndMoveBringEveryFileByteForByteAndSwitch) {
    for (const std::string mode : {"copy", "move"}) {
        server_process server;
        const fs::path old = server.data_dir();
        const std::size_t file_count = write_journal(old);
        const auto old_files = snapshot(old);
        const fs::path target = server.home() / "moved" / "journal";

        const http_reply reply = switch_to(server, "~/moved/journal", mode);
        EXPECT_EQ(reply.status, 200) << reply.body;
        // The sync tool's ignore file the server wrote at start goes too.
        EXPECT_EQ(json::parse(reply.body), switched("~/moved/journal", old, file_count + 1));

        EXPECT_EQ(without_settings(snapshot(target)), without_settings(old_files)) << mode;
        // USER_NAME changes to the name sent, the other keys keep their order, and DATA_PATH is
        // added as the absolute target.
        EXPECT_EQ(read_file(target / ".env"),
                  "USER_NAME=Bea\nGEMINI_API_KEY=secret\nDATA_PATH=" + target.string() + "\n");
        EXPECT_EQ(file_mode(target / ".env"), 0600u);
        // The bootstrap file keeps the path as the user gave it, ~ and all.
        EXPECT_EQ(read_file(bootstrap_file_in(server.home())), "~/moved/journal");
        if (mode == "copy") {
            EXPECT_EQ(snapshot(old), old_files);
        } else {
            EXPECT_FALSE(fs::exists(old)) << "every file moved, so no folder is left";
        }

        // The server now reads and writes the new folder.
        EXPECT_NE(get(server.port(), "/api/books").body.find("Emma"), std::string::npos);
        // The running server's settings now name the new folder without a restart.
        EXPECT_EQ(config_of(server.port())["DATA_PATH"], target.string());
        EXPECT_EQ(
            post(server.port(), "/api/logs", R"({"path": "logs/books/x.md", "content": "x"})").body,
            success);
        EXPECT_EQ(read_file(target / "logs/books/x.md"), "x");
    }
}

TEST(DataFolder, AMoveLeavesWhatItDidNotCopy) {
    server_process server;
    const fs::path old = server.data_dir();
    write_journal(old);
    // A FIFO is something a move cannot copy.
    ASSERT_EQ(::mkfifo((old / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(switch_to(server, (server.home() / "new").string(), "move").status, 200);
    std::vector<fs::path> left;
    for (const auto& entry : fs::recursive_directory_iterator(old)) {
        left.push_back(entry.path());
    }
    // Everything that was copied has been removed, folders included, so only the FIFO remains and
    // the old folder with it.
    EXPECT_EQ(left, std::vector<fs::path>{old / "pipe"});
}

// The walks through logs/ stop at a depth; a move must not stop there and leave the rest.
TEST(DataFolder, AMoveOfATreeDeeperThanTheWalksGoIsRefused) {
    server_process server;
    const fs::path old = server.data_dir();
    write_journal(old);
    fs::path deep = old / "logs/deep";
    // 40 nested folders go deeper than the walks through logs/ reach.
    for (int level = 0; level < 40; ++level) {
        deep /= "d";
    }
    write_file(deep / "lost.md", "lost");
    const auto before = snapshot(old);
    const fs::path target = server.home() / "new";
    // Refused before anything is copied: the old tree is unchanged and the target is not created.
    const std::string error = expect_failure(switch_to(server, target.string(), "move"));
    EXPECT_NE(error.find("beyond what can be copied"), std::string::npos) << error;
    EXPECT_EQ(snapshot(old), before);
    EXPECT_FALSE(fs::exists(target));
}

TEST(DataFolder, OpenUsesTheJournalThereAndCopiesNothing) {
    server_process server;
    const fs::path old = server.data_dir();
    write_file(old / "books.csv", books);
    const auto old_files = snapshot(old);
    const fs::path other = server.home() / "other";
    write_file(other / "movies.csv", movies_header + "Heat,,,,,,m1,\r\n");

    const http_reply reply = switch_to(server, other.string(), "open");
    // Opening copies nothing, so files is 0.
    EXPECT_EQ(json::parse(reply.body), switched(other.string(), old, 0));
    EXPECT_EQ(get(server.port(), "/api/movies").body.find("Heat") != std::string::npos, true);
    // The opened folder had no books.csv, so the table is empty; the server then writes one
    // holding only the header.
    EXPECT_EQ(get(server.port(), "/api/books").body, "[]");
    EXPECT_EQ(read_file(other / "books.csv"), books_header);
    // The old folder's settings do not come along: only the user name and the new path are
    // written.
    EXPECT_EQ(read_file(other / ".env"), "USER_NAME=Bea\nDATA_PATH=" + other.string() + "\n");
    EXPECT_EQ(read_file(bootstrap_file_in(server.home())), other.string());
    EXPECT_EQ(snapshot(old), old_files);
}

TEST(DataFolder, ACopyIsRefusedWhereItWouldMixTwoJournals) {
    // {DATA} stands for the data folder, {HOME} for the server's home.
    const struct {
        std::string path;
        std::function<void(const fs::path& home)> prepare;
        std::string error;
    } cases[] = {
        {"{HOME}/other", [](const fs::path& home) { write_file(home / "other/books.csv", ""); },
         "{HOME}/other holds a journal already"},
        {"{HOME}/other", [](const fs::path& home) { fs::create_directories(home / "other/logs"); },
         "{HOME}/other holds a journal already"},
        {"{HOME}/other",
         [](const fs::path& home) { write_file(home / "other/covers/openlibrary-1-M.jpg", "x"); },
         "{HOME}/other/covers/openlibrary-1-M.jpg is there already"},
        {"{DATA}/inside", nullptr, "one folder lies inside the other"},
        {"{DATA}/../", nullptr, "one folder lies inside the other"},
        {"{DATA}", nullptr, "one folder lies inside the other"},
    };
    for (const auto& test : cases) {
        for (const std::string mode : {"copy", "move"}) {
            // A fresh server for each case and mode, so nothing a refusal might leave behind
            // carries over to the next.
            server_process server;
            write_journal(server.data_dir());
            if (test.prepare) {
                test.prepare(server.home());
            }
            const auto fill = [&](const std::string& text) {
                return replace_all(replace_all(text, "{DATA}", server.data_dir().string()),
                                   "{HOME}", server.home().string());
            };
            const auto home_before = snapshot(server.home());
            const auto data_before = snapshot(server.data_dir());

            const http_reply reply = switch_to(server, fill(test.path), mode);
            EXPECT_EQ(reply.status, 409) << test.path;
            const std::string error = json::parse(reply.body).value("error", "");
            EXPECT_NE(error.find(fill(test.error)), std::string::npos) << error;
            EXPECT_EQ(snapshot(server.home()), home_before) << test.path;
            EXPECT_EQ(snapshot(server.data_dir()), data_before) << test.path;
            // The settings still hold the user name of the journal's .env, not the Bea the switch
            // sent.
            EXPECT_EQ(config_of(server.port())["USER_NAME"], "Ada") << test.path;
        }
    }
}

TEST(DataFolder, ACopyThatFailsPartWayLeavesTheOldJournalInUseAndTheTargetAsItWas) {
    // A write beyond 4 KiB fails, so the 9,000-byte cover fails after other files are copied.
    server_options options;
    options.file_size_limit = 4096;
    // Runs once with no target folder and once with one already holding a file of the user's,
    // which must survive as it was.
    for (const bool target_exists : {false, true}) {
        server_process server(options);
        write_journal(server.data_dir());
        const auto data_before = snapshot(server.data_dir());
        const fs::path target = server.home() / "new";
        if (target_exists) {
            write_file(target / "notes.txt", "the user's");
        }
        const auto home_before = snapshot(server.home());

        const http_reply reply = switch_to(server, target.string(), "move");
        const std::string error = expect_failure(reply);
        // The error names the target file whose write failed.
        EXPECT_NE(error.find((target / "covers/openlibrary-1-M.jpg").string()), std::string::npos)
            << error;
        // The support folder held the transfer's record for a while.
        auto home_after = snapshot(server.home());
        // Only the support folder the transfer record lived in may differ afterwards; everything
        // else in home is as it was.
        home_after.erase(".config");
        home_after.erase(".config/com.quillora.mediajournal");
        EXPECT_EQ(home_after, home_before);
        EXPECT_EQ(snapshot(server.data_dir()), data_before);
        // The move did not happen, so the old settings stay in use and the server goes on writing
        // the old folder.
        EXPECT_EQ(config_of(server.port())["USER_NAME"], "Ada");
        EXPECT_EQ(
            post(server.port(), "/api/logs", R"({"path": "logs/books/y.md", "content": "y"})").body,
            success);
        EXPECT_TRUE(fs::exists(server.data_dir() / "logs/books/y.md"));
    }
}

// Two servers may share a support folder (the second on another port): one never copies while
// the other does, nor takes the other's copy for one cut short.
TEST(DataFolder, ACopyWaitsForNoOtherServersTransfer) {
    server_process server;
    write_journal(server.data_dir());
    const fs::path support = server.home() / ".config/com.quillora.mediajournal";
    fs::create_directories(support);
    // Holding an exclusive flock on the support folder plays the part of another server that is
    // copying right now.
    const int other_server = ::open(support.c_str(), O_RDONLY | O_DIRECTORY);
    // LOCK_NB makes this fail at once rather than wait if the lock is taken.
    ASSERT_EQ(::flock(other_server, LOCK_EX | LOCK_NB), 0);
    const fs::path target = server.home() / "new";

    const http_reply refused = switch_to(server, target.string(), "copy");
    EXPECT_EQ(refused.status, 409);
    EXPECT_NE(refused.body.find("another copy or move of the journal is under way"),
              std::string::npos)
        << refused.body;
    EXPECT_FALSE(fs::exists(target));

    ::close(other_server);
    EXPECT_EQ(switch_to(server, target.string(), "copy").status, 200);
}

TEST(DataFolder, RefusedBodiesChangeNothing) {
    server_process server;
    write_journal(server.data_dir());
    const auto home_before = snapshot(server.home());
    const auto data_before = snapshot(server.data_dir());
    for (const std::string body : {
             R"({"path": "~/new", "mode": "rename"})",
             R"({"path": "~/new"})",
             R"({"path": "", "mode": "copy"})",
             R"({"path": "  ", "mode": "open"})",
             R"({"mode": "copy"})",
             R"({"path": 7, "mode": "copy"})",
             R"({"path": "~/books.csv", "mode": "open"})",
         }) {
        // The file is written only for the body that names it, so that path is a file and not a
        // folder.
        if (body.find("books.csv") != std::string::npos) {
            write_file(server.home() / "books.csv", "a file, no folder");
        }
        const http_reply reply = post(server.port(), "/api/data-folder/switch", body);
        EXPECT_EQ(reply.status, 400) << body << ": " << reply.body;
        // Removed before the snapshot so home matches its state before the loop; for the other
        // bodies the file is already absent.
        fs::remove(server.home() / "books.csv");
        EXPECT_EQ(snapshot(server.home()), home_before) << body;
        EXPECT_EQ(snapshot(server.data_dir()), data_before) << body;
    }
}

} // namespace
} // namespace quillora::testing
