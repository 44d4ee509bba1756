// The data folder's presence through the real server: a folder the bootstrap file names that
// is missing is never recreated (writes refused, looked for again on request), and nothing is
// written into a folder before it is chosen.
#include "data_files.hpp"
#include "expected_answers.hpp"
#include "server_process.hpp"
#include "settings_files.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// The path is inserted without JSON escaping, so the comparison holds only for paths with no quote
// or backslash.
std::string presence(const std::string& path, const std::string& state) {
    return R"({"path": ")" + path + R"(", "state": ")" + state + R"("})";
}

// A server started without --data-dir, its bootstrap file naming `saved`.
server_options started_on_saved(const fs::path& saved) {
    server_options options;
    options.port = free_port();
    // Without --data-dir the server has only the bootstrap file to find its folder. The port is
    // picked ahead and passed as an argument here.
    options.arguments = {"--port", std::to_string(*options.port)};
    // `saved` is captured by value because the hook runs when the server starts, after this
    // function has returned. It writes the bootstrap file into the home before the server first
    // reads it.
    options.prepare_home = [saved](const fs::path& home) {
        write_file(bootstrap_file_in(home), saved.string());
    };
    return options;
}

TEST(FolderPresence, AMissingSavedFolderIsNeverRecreatedAndOpensWhenBack) {
    temporary_folder scratch;
    // Neither drive/ nor journal/ exists, so the saved folder is missing from the first instant.
    const fs::path journal = scratch.path() / "drive" / "journal";
    server_process server(started_on_saved(journal));
    // The start lines name the missing folder just as they would an open one.
    EXPECT_EQ(server.output(), start_lines(server.port(), journal.string()));
    EXPECT_EQ(get(server.port(), "/api/data-folder").body, presence(journal.string(), "missing"));
    // Reading finds nothing and creates nothing.
    EXPECT_EQ(get(server.port(), "/api/books").body, "[]");
    EXPECT_EQ(get(server.port(), "/api/conflicts").body, R"({"tables": [], "logs": []})");
    // No settings file can be read from a missing folder, so the user name is empty.
    EXPECT_EQ(config_of(server.port())["USER_NAME"], "");

    // Every kind of write is listed, including a setup with a blank dataPath and a copy switch.
    // Each must get the same 409 and its message naming the missing folder.
    const struct {
        const char* target;
        const char* body;
    } writes[] = {
        {"/api/books", R"({"book": {"title": "T", "id": "b1"}, "action": "add"})"},
        {"/api/movies", R"({"movie": {"title": "T", "id": "m1"}, "action": "add"})"},
        {"/api/logs", R"({"path": "logs/books/t.md", "content": "x"})"},
        {"/api/logs", R"({"action": "import", "logs": [{"path": "logs/a.md", "content": "x"}]})"},
        {"/api/config", R"({"AI_PROVIDER": "gemini"})"},
        {"/api/setup", R"({"userName": "Ada"})"},
        {"/api/setup", R"({"userName": "Ada", "dataPath": "  "})"},
        {"/api/snapshots", "{}"},
        {"/api/snapshots/restore", R"({"name": "2026-01-01T10-00-00"})"},
        {"/api/conflicts/settle", R"({"files": []})"},
        {"/api/covers", R"({"url": "https://covers.openlibrary.org/b/id/1-M.jpg"})"},
        {"/api/export", R"({"includeSettings": false})"},
        {"/api/data-folder/switch", R"({"path": "{S}/copy", "mode": "copy"})"},
    };
    for (const auto& write : writes) {
        // {S} becomes the scratch path, so the copy target lies where the check below can see it
        // was never made.
        const http_reply reply = post(server.port(), write.target,
                                      replace_all(write.body, "{S}", scratch.path().string()));
        EXPECT_EQ(reply.status, 409) << write.target << " " << write.body;
        EXPECT_EQ(reply.body, R"({"error": "The journal folder )" + journal.string() +
                                  R"( cannot be found; nothing is written until it is back or )"
                                  R"(another folder is chosen"})")
            << write.target;
    }
    EXPECT_EQ(post(server.port(), "/api/data-folder/look-again", "{}").body,
              presence(journal.string(), "missing"));
    // The missing folder's parent is checked, so no part of the path was created by reads, refused
    // writes or looking again.
    EXPECT_FALSE(fs::exists(journal.parent_path()));
    EXPECT_FALSE(fs::exists(scratch.path() / "copy"));

    // The drive is back: looking again opens the journal on it.
    write_file(journal / "books.csv", books_header + "Found,,,,,,b1,\r\n");
    EXPECT_EQ(post(server.port(), "/api/data-folder/look-again", "{}").body,
              presence(journal.string(), "open"));
    EXPECT_NE(get(server.port(), "/api/books").body.find("Found"), std::string::npos);
    EXPECT_EQ(post(server.port(), "/api/config", R"({"AI_PROVIDER": "gemini"})").body, success);
    // The first write after reopening creates .env holding just the key that was set. The ignore
    // file appears alongside it.
    EXPECT_EQ(read_file(journal / ".env"), "AI_PROVIDER=gemini\n");
    EXPECT_EQ(read_file(journal / ".stignore"), sync_ignore_text);
}

TEST(FolderPresence, AFolderThatGoesAwayWhileInUseIsNotRecreated) {
    temporary_folder scratch;
    const fs::path journal = scratch.path() / "journal";
    const fs::path away = scratch.path() / "unplugged";
    write_file(journal / "books.csv", books_header);
    server_options options;
    options.data_dir = journal;
    server_process server(options);

    // Renaming the folder away while the server uses it stands for unplugging its drive.
    fs::rename(journal, away);
    const http_reply reply =
        post(server.port(), "/api/logs", R"({"path": "logs/books/t.md", "content": "x"})");
    EXPECT_EQ(reply.status, 409) << reply.body;
    // The refused log write must not have made journal/ again on its way to logs/books/.
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_EQ(get(server.port(), "/api/data-folder").body, presence(journal.string(), "missing"));

    // Once the folder is renamed back, looking again reopens it and the same log write succeeds.
    fs::rename(away, journal);
    EXPECT_EQ(post(server.port(), "/api/data-folder/look-again", "{}").body,
              presence(journal.string(), "open"));
    EXPECT_EQ(
        post(server.port(), "/api/logs", R"({"path": "logs/books/t.md", "content": "x"})").body,
        success);
}

TEST(FolderPresence, AMissingFolderCanBeStartedAnewOrLeftForAnother) {
    // true makes a new journal at the missing path through setup. false opens another existing
    // folder and leaves the missing one absent.
    for (const bool anew : {true, false}) {
        temporary_folder scratch;
        const fs::path journal = scratch.path() / "journal";
        const fs::path other = scratch.path() / "other";
        write_file(other / "movies.csv", movies_header);
        server_process server(started_on_saved(journal));

        const fs::path chosen = anew ? journal : other;
        const http_reply reply =
            anew ? post(server.port(), "/api/setup",
                        json{{"userName", "Ada"}, {"dataPath", journal.string()}}.dump())
                 : post(server.port(), "/api/data-folder/switch",
                        json{{"path", other.string()}, {"mode", "open"}}.dump());
        EXPECT_EQ(reply.status, 200) << reply.body;
        EXPECT_EQ(get(server.port(), "/api/data-folder").body, presence(chosen.string(), "open"));
        // The bootstrap file now names the chosen folder, so the next start opens it.
        EXPECT_EQ(read_file(bootstrap_file_in(server.home())), chosen.string());
        // books.csv is made even in `other`, which held only movies.csv.
        EXPECT_TRUE(fs::exists(chosen / "books.csv")) << chosen;
        EXPECT_EQ(read_file(chosen / ".stignore"), sync_ignore_text);
        EXPECT_EQ(fs::exists(journal), anew);
    }
}

TEST(FolderPresence, NothingIsWrittenIntoAFolderBeforeItIsChosen) {
    // {S} stands for a scratch folder; "default" for quillora_data beside the page folder. A
    // default that can't be made (a file in its place) gives way to the per-user folder.
    const struct {
        std::vector<std::string> arguments;
        // When true the folder is made empty before start, and it must still be empty after start.
        bool made_before; // the folder is there, empty
        std::string offered;
        bool default_blocked = false;
    } cases[] = {
        {{"--data-dir", "{S}/given"}, false, "{S}/given"},
        {{"--data-dir", "{S}/given"}, true, "{S}/given"},
        {{}, false, "default"},
        {{}, true, "default"},
        {{}, false, "{S}/xdg/com.quillora.mediajournal/quillora_data", true},
    };
    for (const auto& test : cases) {
        temporary_folder scratch;
        const std::string s = scratch.path().string();
        // With the binary at resources/frontend/quillora-server, the default folder is
        // resources/quillora_data, a sibling of frontend/.
        const fs::path offered = test.offered == "default" ? s + "/resources/quillora_data"
                                                           : replace_all(test.offered, "{S}", s);
        if (test.made_before) {
            fs::create_directories(offered);
        }
        server_options options;
        // The binary is copied into the scratch folder, so the default folder found beside it lies
        // inside the scratch folder too.
        options.binary = s + "/resources/frontend/quillora-server";
        fs::create_directories(options.binary->parent_path());
        fs::copy_file(server_binary(), *options.binary);
        // A plain file at the default path blocks it. XDG_DATA_HOME points into the scratch
        // folder, so the per-user fallback lands at
        // {S}/xdg/com.quillora.mediajournal/quillora_data.
        if (test.default_blocked) {
            write_file(s + "/resources/quillora_data", "not a folder");
        }
        options.environment["XDG_DATA_HOME"] = s + "/xdg";
        options.port = free_port();
        for (const std::string& argument : test.arguments) {
            options.arguments.push_back(replace_all(argument, "{S}", s));
        }
        options.arguments.push_back("--port");
        options.arguments.push_back(std::to_string(*options.port));
        server_process server(options);

        EXPECT_EQ(get(server.port(), "/api/data-folder").body,
                  presence(offered.string(), "unchosen"));
        EXPECT_EQ(config_of(server.port())["USER_NAME"], "");
        // Starting and reading the presence create nothing: the folder exists only when the test
        // made it.
        EXPECT_EQ(fs::exists(offered), test.made_before) << offered;
        if (test.made_before) {
            EXPECT_TRUE(fs::is_empty(offered)) << offered;
        }

        // Setup is the choice: the folder is made and set up then.
        EXPECT_EQ(post(server.port(), "/api/setup",
                       json{{"userName", "Ada"}, {"dataPath", offered.string()}}.dump())
                      .status,
                  200);
        EXPECT_EQ(get(server.port(), "/api/data-folder").body, presence(offered.string(), "open"));
        // Setup writes the user name into the new folder's settings file.
        EXPECT_NE(read_file(offered / ".env").find("USER_NAME=Ada"), std::string::npos);
    }
}

TEST(FolderPresence, AFolderHoldingAJournalOpensAtOnce) {
    // A set-up settings file or any part of a journal counts; settings without a name don't.
    const struct {
        std::string file, content, state;
    } cases[] = {
        {".env", "USER_NAME=Ada\n", "open"},          {"books.csv", books_header, "open"},
        {"movies.csv", movies_header, "open"},        {"logs/books/a.md", "# A\n", "open"},
        {".env", "AI_PROVIDER=gemini\n", "unchosen"},
    };
    for (const auto& test : cases) {
        temporary_folder scratch;
        const fs::path data = scratch.path() / "data";
        write_file(data / test.file, test.content);
        server_options options;
        options.data_dir = data;
        server_process server(options);
        EXPECT_EQ(get(server.port(), "/api/data-folder").body, presence(data.string(), test.state))
            << test.file;
        // The ignore file is written only into a folder that opens, so an unchosen one is left
        // untouched.
        EXPECT_EQ(fs::exists(data / ".stignore"), test.state == "open") << test.file;
    }
}

} // namespace
} // namespace quillora::testing
