// POST /api/logs with the action "import": many logs stored in one request, every path held
// to the rules of a single log, and nothing written unless every log may be.
#include "data_files.hpp"
#include "expected_answers.hpp"
#include "server_process.hpp"
#include "store/temporary_files.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// Wraps the logs in the import action's body. `logs` is sent as given, so tests can pass a
// non-array or malformed items.
http_reply import_logs(const server_process& server, const json& logs) {
    return post(server.port(), "/api/logs", json{{"action", "import"}, {"logs", logs}}.dump());
}

json log_item(const std::string& path, const std::string& content) {
    return json{{"path", path}, {"content", content}};
}

// A leftover temporary name anywhere under the folder means a write was left unfinished. The
// iterator throws if the folder is missing.
bool holds_temporary_file(const fs::path& folder) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (is_temporary_name(entry.path().filename().string())) {
            return true;
        }
    }
    return false;
}

TEST(BulkLogs, EveryLogIsWrittenAndAnExistingOneReplaced) {
    server_process server;
    const fs::path data = server.data_dir();
    write_file(data / "logs/books/kept.md", "# Kept");
    write_file(data / "logs/books/dune.md", "# Dune, the old text that is longer");
    // Unusual permissions on the file to be replaced, checked below to survive the rewrite.
    fs::permissions(data / "logs/books/dune.md", fs::perms(0640));

    // Covers CRLF content kept byte for byte, an empty log in folders not yet made and a non-ASCII
    // name. With the 500 below, that makes 503 logs.
    json logs = json::array({log_item("logs/books/dune.md", "# Dune\r\nnew"),
                             log_item("logs/movies/deep/er/alien.md", ""),
                             log_item("logs/books/Caf\xC3\xA9 \xF0\x9F\x8D\xB7.md", "\xC3\xA9")});
    for (int i = 0; i < 500; ++i) {
        logs.push_back(log_item("logs/books/many-" + std::to_string(i) + ".md",
                                "# Book " + std::to_string(i)));
    }
    const http_reply reply = import_logs(server, logs);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, R"({"success": true, "written": 503})");

    EXPECT_EQ(read_file(data / "logs/books/dune.md"), "# Dune\r\nnew");
    EXPECT_EQ(fs::status(data / "logs/books/dune.md").permissions(), fs::perms(0640));
    EXPECT_EQ(read_file(data / "logs/movies/deep/er/alien.md"), "");
    EXPECT_EQ(read_file(data / "logs/books/Caf\xC3\xA9 \xF0\x9F\x8D\xB7.md"), "\xC3\xA9");
    EXPECT_EQ(read_file(data / "logs/books/many-499.md"), "# Book 499");
    EXPECT_EQ(read_file(data / "logs/books/kept.md"), "# Kept");
    EXPECT_FALSE(holds_temporary_file(data / "logs"));
    const json listed = json::parse(get(server.port(), "/api/logs").body);
    // 504 listed: the 503 written plus kept.md, with dune.md replaced rather than added.
    EXPECT_EQ(listed.size(), 504u);

    // An empty list is accepted and writes nothing.
    EXPECT_EQ(import_logs(server, json::array()).body, R"({"success": true, "written": 0})");
}

TEST(BulkLogs, OneRefusedItemRefusesTheWholeListAndWritesNothing) {
    server_process server;
    const fs::path data = server.data_dir();
    // A folder beside the data folder, which the symlink under logs points at. It must stay empty.
    const fs::path outside = data.parent_path() / "outside";
    fs::create_directories(outside);
    write_file(data / "logs/books/kept.md", "# Kept");
    fs::create_directory_symlink(outside, data / "logs/escape");
    // A folder whose name looks like a log, so writing to it as a file must be refused.
    fs::create_directories(data / "logs/books/folder.md");

    // A good log goes before each bad one, so that a write before every check shows.
    const struct {
        json bad_item;
        std::string error;
    } cases[] = {
        {log_item("../x.md", "evil"), "'logs' item 1: log path '../x.md' lies outside"},
        {log_item("logs/escape/x.md", "evil"), "log path 'logs/escape/x.md' lies outside"},
        {log_item("/tmp/x.md", "evil"), "lies outside the logs folder"},
        {log_item("logs/books/folder.md", "text"), "'logs/books/folder.md' names a folder"},
        {json{{"path", "logs/books/x.md"}}, "'logs' item 1: 'content' must be text"},
        {json{{"path", 5}, {"content", "x"}}, "'logs' item 1: 'path' must be text"},
        {json("logs/books/x.md"), "'logs' item 1 must be an object"},
    };
    // Taken once: every refused request, and the two bodies below, must leave the data folder
    // exactly as it was.
    const auto before = snapshot(data);
    for (const auto& test : cases) {
        // The messages say item 1 because the bad item comes second, after first.md, and items are
        // counted from 0.
        const json logs = json::array({log_item("logs/books/first.md", "first"), test.bad_item});
        const std::string error = expect_failure(import_logs(server, logs));
        // Messages are matched by substring, so each case names only the part it pins down.
        EXPECT_NE(error.find(test.error), std::string::npos) << error;
        EXPECT_EQ(snapshot(data), before) << error;
        EXPECT_TRUE(fs::is_empty(outside));
    }
    // A missing logs and a logs object both fail the array check.
    for (const char* body : {R"({"action": "import"})", R"({"action": "import", "logs": {}})"}) {
        EXPECT_EQ(expect_failure(post(server.port(), "/api/logs", body)),
                  "'logs' must be an array");
    }
    EXPECT_EQ(snapshot(data), before);
}

} // namespace
} // namespace quillora::testing
