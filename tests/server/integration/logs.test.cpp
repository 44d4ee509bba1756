// Entry logs through the real server: where a log may be written, what GET /api/logs lists,
// and failures that write nothing.
#include "data_files.hpp"
#include "expected_answers.hpp"
#include "server_process.hpp"
#include "temporary_folder.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// A body whose members may be of any type, or absent when discarded.
http_reply save_members(const server_process& server, const json& path, const json& content) {
    // A discarded json value stands for a member that is left out, so one helper can send a body
    // with a member absent, null, of the wrong type or a proper string. For example, a path of
    // "logs/a.md" and a discarded content give {"path":"logs/a.md"}.
    json body = json::object();
    if (!path.is_discarded()) {
        body["path"] = path;
    }
    if (!content.is_discarded()) {
        body["content"] = content;
    }
    // The reply is returned whatever its status, so callers choose between checking success and
    // calling expect_failure.
    return post(server.port(), "/api/logs", body.dump());
}

http_reply save(const server_process& server, const std::string& path, const std::string& content) {
    // Both members are wrapped as JSON strings, so every save through this helper sends a
    // well-formed body and only the path or the text can cause a refusal.
    return save_members(server, json(path), json(content));
}

// GET /api/logs as a map: the order of its members carries no meaning.
std::map<std::string, std::string> listed_logs(const server_process& server) {
    const http_reply reply = get(server.port(), "/api/logs");
    // These are EXPECTs, not ASSERTs, so a wrong status or type is recorded and the body is still
    // parsed. json::parse throws if the body is not JSON at all.
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.header("Content-Type"), "application/json");
    std::map<std::string, std::string> logs;
    const json body = json::parse(reply.body);
    // Each member name is a path relative to the data folder, and its value is that log's text.
    // get<std::string> throws if a value is not a string.
    for (const auto& [name, text] : body.items()) {
        logs[name] = text.get<std::string>();
    }
    return logs;
}

TEST(Logs, SavedLogIsWrittenAsSentAndListedWithLfLineEnds) {
    server_process server;
    const http_reply none = get(server.port(), "/api/logs");
    EXPECT_EQ(none.status, 200);
    // Before anything is saved the listing is an empty object rather than an error.
    EXPECT_EQ(none.body, "{}"); // no logs folder yet

    // The text mixes CRLF, a lone CR, LF and non-ASCII bytes. The file must keep every byte, while
    // the listing below gives it back with LF line ends only.
    const std::string content = "# Caf\xC3\xA9\r\n\r\nline\rend\n\xF0\x9F\x8D\xB7";
    // None of logs, books or sub exist yet, so the save has to create every folder on the way to
    // the file.
    const http_reply saved = save(server, "logs/books/sub/x.md", content);
    EXPECT_EQ(saved.status, 200);
    EXPECT_EQ(saved.body, success);
    EXPECT_EQ(read_file(server.data_dir() / "logs/books/sub/x.md"), content);

    const http_reply listed = get(server.port(), "/api/logs");
    EXPECT_EQ(listed.status, 200);
    EXPECT_EQ(listed.header("Content-Type"), "application/json");
    EXPECT_EQ(listed.body, R"({"logs/books/sub/x.md": "# Caf\u00e9\n\nline\nend\n\ud83c\udf77"})");

    // A later save replaces the whole file, even with shorter text.
    EXPECT_EQ(save(server, "logs/books/sub/x.md", "short").body, success);
    EXPECT_EQ(read_file(server.data_dir() / "logs/books/sub/x.md"), "short");
}

// Only names ending in lowercase ".md" are listed, at any depth under logs. This includes a file
// named just ".md" and a file written by hand rather than through a save. Files outside logs,
// other extensions and empty folders add nothing.
TEST(Logs, ListsEveryMdFileAndNothingElse) {
    server_process server;
    const fs::path logs = server.data_dir() / "logs";
    for (const char* path :
         {"logs/books/a.md", "logs/movies/b.md", "logs/books/.md", "logs/top.md"}) {
        // Each log's content is its own path, so the listing shows which text belongs to which
        // file.
        EXPECT_EQ(save(server, path, path).body, success) << path;
    }
    write_file(logs / "notes.txt", "not a log");
    write_file(logs / "books/upper.MD", "not a log");
    write_file(logs / "books/a.md.bak", "not a log");
    write_file(logs / "deep/er/still.md", "by hand\r\n");
    write_file(server.data_dir() / "outside.md", "not under logs");
    fs::create_directories(logs / "empty");
    // The hand-written log was saved with CRLF and is listed with LF, like a log saved through the
    // server.
    EXPECT_EQ(listed_logs(server), (std::map<std::string, std::string>{
                                       {"logs/books/a.md", "logs/books/a.md"},
                                       {"logs/movies/b.md", "logs/movies/b.md"},
                                       {"logs/books/.md", "logs/books/.md"},
                                       {"logs/top.md", "logs/top.md"},
                                       {"logs/deep/er/still.md", "by hand\n"},
                                   }));
}

TEST(Logs, PathsThatLeaveTheLogsFolderAreRefusedAndWriteNothing) {
    server_process server;
    const fs::path data = server.data_dir();
    // outside sits beside the data folder, so a write that escapes can be caught by its own
    // snapshot.
    const fs::path outside = data.parent_path() / "outside";
    fs::create_directories(data / "logs/books");
    fs::create_directories(outside);
    write_file(outside / "victim.md", "untouched");
    fs::create_directory_symlink(outside, data / "logs/escape");
    // The relative target is taken from logs/books, so up leads two levels higher, to the data
    // folder itself. up/x.md is therefore data/x.md.
    fs::create_directory_symlink("../..", data / "logs/books/up");
    fs::create_symlink(outside / "victim.md", data / "logs/books/victim.md");
    fs::create_directory_symlink(outside, data / "elsewhere");

    // Refused are escapes by .., absolute paths, paths not under logs, logs itself, and paths
    // whose real location after links leaves logs. For example, logs/books/up/logs/../x.md is
    // data/logs/../x.md after the link, which is data/x.md.
    const std::string refused[] = {
        "../x.md",
        "../outside/x.md",
        (outside / "x.md").string(),
        (data / "logs/abs.md").string(), // absolute, even when it names a place inside
        "/tmp/x.md",
        "book_1",
        "x.md",
        "./x.md",
        "logs",
        "logs/",
        "logs/.",
        "logs/./",
        "logs/books/..",
        "logs/../x.md",
        "logs/books/../../x.md",
        "logs/new/../../x.md",
        "logsx/a.md", // shares the folder's name as a prefix only
        "logs/../logs2/a.md",
        "..%2fx.md",
        "",
        // Inside when read whole, but the system would stop at the NUL: logs/../x.md.
        std::string("logs/../x.md\0/../logs/a.md", 26),
        "logs/escape/x.md",
        "logs/escape/../x.md", // .. is taken after the link, as the system does
        "logs/books/up/x.md",
        "logs/books/up/logs/../x.md",
        "logs/books/victim.md",
        "elsewhere/x.md",
    };
    // Whole trees are compared, so a file written anywhere, not only at the named target, fails
    // the test.
    const auto before_data = snapshot(data);
    const auto before_outside = snapshot(outside);
    for (const std::string& path : refused) {
        const std::string error = expect_failure(save(server, path, "evil"));
        // Every refusal uses the same wording, even for "" or "book_1", which never name the logs
        // folder.
        EXPECT_NE(error.find("lies outside the logs folder"), std::string::npos)
            << path << ": " << error;
    }
    EXPECT_EQ(snapshot(data), before_data);
    EXPECT_EQ(snapshot(outside), before_outside);
    // /tmp lies outside both snapshots, so the absolute /tmp target is checked on its own.
    EXPECT_FALSE(fs::exists("/tmp/x.md"));
}

// Saves are placed by the path's real location: .. and . are resolved, repeated slashes collapse,
// and links are followed. "shortcut" starts outside logs but leads into logs/books, so it is
// accepted. "elsewhere" in the previous test leads outside and is refused.
TEST(Logs, PathsThatStayInsideAreWrittenWhereTheyLead) {
    server_process server;
    const fs::path data = server.data_dir();
    fs::create_directories(data / "logs/books");
    fs::create_directory_symlink(data / "logs/books", data / "logs/alias");
    fs::create_directory_symlink(data / "logs/books", data / "shortcut");
    const struct {
        std::string path;
        std::string lands_in;
    } cases[] = {
        {"logs/books/../movies/a.md", "logs/movies/a.md"},
        {"./logs/b.md", "logs/b.md"},
        {"logs//books///c.md", "logs/books/c.md"},
        {"logs/alias/d.md", "logs/books/d.md"},
        {"shortcut/e.md", "logs/books/e.md"},
        {"logs/%2e%2e/f.md", "logs/%2e%2e/f.md"}, // percent escapes are plain characters
        {"logs/..%2f/g.md", "logs/..%2f/g.md"},
        {"logs/books/no-extension", "logs/books/no-extension"},
        {"logs/with space/\xC3\xA9.md", "logs/with space/\xC3\xA9.md"},
    };
    for (const auto& c : cases) {
        // logs/movies does not exist before its case, so a save through .. also creates the folder
        // it lands in.
        EXPECT_EQ(save(server, c.path, c.path).body, success) << c.path;
        EXPECT_EQ(read_file(data / c.lands_in), c.path) << c.path;
    }
    // Writing through the alias leaves the link in place rather than replacing it with a real
    // folder.
    EXPECT_TRUE(fs::is_symlink(data / "logs/alias"));
}

TEST(Logs, BodyWithoutTextPathAndContentWritesNothing) {
    server_process server;
    // This is the marker that save_members drops, giving a body without that member.
    const json absent = json(json::value_t::discarded);
    const struct {
        json path, content;
    } cases[] = {
        {absent, "text"},
        {"logs/a.md", absent},
        {5, "text"},
        {"logs/a.md", 5},
        {nullptr, "text"},
        {"logs/a.md", nullptr},
        {json::array({"logs/a.md"}), "text"},
        {"logs/a.md", json::object()},
    };
    for (const auto& c : cases) {
        // The eight cases cover each member absent, null, a number, an array or an object, while
        // the other member is valid.
        expect_failure(save_members(server, c.path, c.content));
    }
    // None of these bodies may leave a file or a folder under logs.
    EXPECT_TRUE(fs::is_empty(server.data_dir() / "logs"));
}

TEST(Logs, WriteThatFailsPartWayLeavesTheOldLogByteForByte) {
    server_options options;
    // 5000 bytes exceed this 4096-byte limit, while the old 1008-byte log fits under it.
    options.file_size_limit = 4096;
    server_process server(options);
    const fs::path log = server.data_dir() / "logs/books/dune.md";
    const std::string before = "# Dune\r\n" + std::string(1000, 'a');
    write_file(log, before);

    expect_failure(save(server, "logs/books/dune.md", std::string(5000, 'b')));
    EXPECT_EQ(read_file(log), before);
    // Only dune.md remains in the folder, so the failed save left no partial or extra file beside
    // it.
    EXPECT_EQ(snapshot(log.parent_path()),
              (std::map<std::string, std::string>{{"dune.md", before}}));

    // A target that is a folder can't be replaced either.
    fs::create_directories(server.data_dir() / "logs/books/folder.md");
    expect_failure(save(server, "logs/books/folder.md", "text"));
    EXPECT_TRUE(fs::is_directory(server.data_dir() / "logs/books/folder.md"));
    // The two entries are dune.md and the folder.md folder, so the refused save added nothing.
    EXPECT_EQ(snapshot(log.parent_path()).size(), 2u);
}

TEST(Logs, LogWithTheLongestFileNameCanBeSaved) {
    // A title long enough gives a log name at the system's limit of 255 bytes.
    server_process server;
    // 252 'a' characters plus ".md" make exactly 255 bytes.
    const std::string name = std::string(252, 'a') + ".md";
    const http_reply reply = save(server, "logs/books/" + name, "long");
    EXPECT_EQ(reply.body, success);
    EXPECT_EQ(read_file(server.data_dir() / "logs/books" / name), "long");
    EXPECT_EQ(listed_logs(server),
              (std::map<std::string, std::string>{{"logs/books/" + name, "long"}}));
}

// Folder links are skipped in the listing, even one pointing back inside logs or one making a
// loop. So logs/books/a.md appears once, and nothing outside is read. Saves, by contrast, follow a
// folder link that stays inside.
TEST(Logs, SymbolicLinksToFoldersAreNotWalked) {
    server_process server;
    const fs::path data = server.data_dir();
    const fs::path outside = data.parent_path() / "outside";
    write_file(outside / "secret.md", "outside");
    write_file(data / "logs/books/a.md", "a");
    fs::create_directory_symlink(outside, data / "logs/linked");
    fs::create_directory_symlink(data / "logs/books", data / "logs/again");
    fs::create_directory_symlink(data / "logs", data / "logs/books/loop");
    EXPECT_EQ(listed_logs(server), (std::map<std::string, std::string>{{"logs/books/a.md", "a"}}));
}

// A log saved under a name the server gives its own temporary files would be removed at the
// next start; one named like a sync tool's conflict copy would never be listed.
TEST(Logs, NamesKeptForTemporaryFilesAndConflictCopiesAreRefused) {
    server_process server;
    for (const std::string path :
         {"logs/.note.quillora-tmp-abcdef", "logs/books/.dune.md.quillora-tmp-AbC123",
          "logs/.books.quillora-tmp-abcdef/dune.md",
          "logs/books/dune.sync-conflict-20251102-101500-ABCDEFG.md"}) {
        const json one{{"path", path}, {"content", "notes"}};
        const json import{
            {"action", "import"},
            {"logs", json::array({{{"path", "logs/books/fine.md"}, {"content", "x"}}, one})}};
        // Each name is tried alone and inside an import whose first entry is valid. Both must
        // answer 400 and quote the offending path.
        for (const json& body : {one, import}) {
            const http_reply reply = post(server.port(), "/api/logs", body.dump());
            EXPECT_EQ(reply.status, 400) << path;
            EXPECT_NE(reply.body.find("'" + path + "'"), std::string::npos) << reply.body;
        }
    }
    // The logs folder is still empty, so the valid first entry of each import was not written
    // either.
    EXPECT_EQ(snapshot(server.data_dir() / "logs"), (std::map<std::string, std::string>{}));
}

// logs/ leading to the data folder, a folder inside it or one above it would bring the
// settings and the snapshots among the logs; a logs/ leading elsewhere is followed.
TEST(Logs, LogsFolderLinkedIntoOrAboveTheDataFolderIsNotFollowed) {
    const std::string settings = "GEMINI_API_KEY=secret\n";
    // Each call starts a fresh server and replaces logs with a relative link. The link's target is
    // read from the data folder: "." is data, ".." its parent, "notes" a folder inside it and
    // "../.." two levels above it.
    const auto server_with_logs_at = [&settings](const std::string& leads_to) {
        auto server = std::make_unique<server_process>();
        const fs::path data = server->data_dir();
        write_file(data / ".env", settings);
        write_file(data / "notes/inside.md", "inside");
        write_file(data.parent_path() / "above.md", "above");
        write_file(data.parent_path() / "synced/kept.md", "kept");
        // fs::remove does not fail when logs is absent; it only clears the way for the link.
        fs::remove(data / "logs");
        fs::create_directory_symlink(leads_to, data / "logs");
        return server;
    };
    for (const std::string leads_to : {".", "..", "notes", "../.."}) {
        const auto server = server_with_logs_at(leads_to);
        const fs::path data = server->data_dir();
        EXPECT_EQ(listed_logs(*server), (std::map<std::string, std::string>{})) << leads_to;
        // For ".", logs/.env is data/.env. For "..", a data folder named data gives
        // logs/data/.env. The other two use logs/../.env.
        const std::string reaching_settings = leads_to == "." ? "logs/.env"
                                              : leads_to == ".."
                                                  ? "logs/" + data.filename().string() + "/.env"
                                                  : "logs/../.env";
        const std::string error = expect_failure(save(*server, reaching_settings, "stolen"));
        EXPECT_NE(error.find("not followed"), std::string::npos) << leads_to << ": " << error;
        EXPECT_EQ(read_file(data / ".env"), settings) << leads_to;
        // While logs leads to one of these places, even an ordinary log name is refused.
        expect_failure(save(*server, "logs/x.md", "x"));
        EXPECT_FALSE(fs::exists(data / leads_to / "x.md")) << leads_to;
    }
    // ../synced lies beside the data folder, not above or inside it, so it is followed: its
    // existing kept.md is listed, and a new save lands there.
    const auto server = server_with_logs_at("../synced");
    EXPECT_EQ(save(*server, "logs/new.md", "new").body, success);
    EXPECT_EQ(listed_logs(*server), (std::map<std::string, std::string>{{"logs/kept.md", "kept"},
                                                                        {"logs/new.md", "new"}}));
}

// Folders nested past any journal's need are left out of the listing and of the watch, each
// said once on standard error; the logs above them stay.
TEST(Logs, FoldersNestedTooDeepAreLeftOutAndSaidOnce) {
    const temporary_folder scratch;
    const fs::path data = scratch.path() / "data";
    write_file(data / "books.csv", books_header);
    write_file(data / "logs/books/dune.md", "kept");
    fs::path deep = data / "logs/deep";
    // Forty nested "d" folders put lost.md 42 levels below logs. The tree is written before the
    // server is started on this data folder.
    for (int level = 0; level < 40; ++level) {
        deep /= "d";
    }
    write_file(deep / "lost.md", "lost");
    server_options options;
    options.data_dir = data;
    server_process server(options);
    EXPECT_EQ(listed_logs(server),
              (std::map<std::string, std::string>{{"logs/books/dune.md", "kept"}}));
    const std::string errors = server.errors();
    const auto lines_with = [&errors](const std::string& words) {
        // This counts every occurrence of the words, not lines. Each search resumes one character
        // after the last match.
        std::size_t count = 0;
        for (std::size_t at = errors.find(words); at != std::string::npos;
             at = errors.find(words, at + 1)) {
            ++count;
        }
        return count;
    };
    EXPECT_EQ(lines_with("not watched"), 1u) << errors;
    EXPECT_EQ(lines_with("not listed"), 1u) << errors;
    // A log the server itself puts out of the listing's reach is refused instead.
    const std::string too_deep = (deep / "new.md").lexically_relative(data).generic_string();
    const http_reply refused = save(server, too_deep, "x");
    EXPECT_EQ(refused.status, 400);
    EXPECT_NE(refused.body.find("deeper than"), std::string::npos) << refused.body;
}

} // namespace
} // namespace quillora::testing
