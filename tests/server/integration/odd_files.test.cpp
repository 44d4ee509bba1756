// Files in the data directory that are not what they claim to be: FIFOs, links to devices
// or out of the logs folder, oversized files, logs that can't be read, and temporary files
// left by a server that was killed. Each costs only the request that reads it, or nothing.
#include "data_files.hpp"
#include "expected_answers.hpp"
#include "server_process.hpp"
#include "settings_files.hpp"
#include "store/env_file.hpp"
#include "store/log_store.hpp"
#include "store/table_store.hpp"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The answer to a GET, or nothing when the server has not closed the connection within the
// wait: a server stuck on a file answers nobody.
std::optional<http_reply> get_within_wait(unsigned short port, const std::string& target) {
    client_connection client(port);
    // get_request builds the GET for this port and target. The five-second wait is what turns a
    // server stuck on a file into a failed test instead of a hung one.
    client.send(get_request(port, target));
    return client.read_until_close(5s);
}

void make_fifo(const fs::path& file) {
    // An ASSERT in a void helper only returns from the helper. The calling test goes on and
    // reports the failure. 0600 gives read and write to the owner alone.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << file;
}

// A sparse file one byte over `limit`: its size is what counts, not what it holds.
void make_oversized(const fs::path& file, std::size_t limit) {
    write_file(file, "");
    // For example, a limit of 4096 gives a 4097-byte file, so only the size check can refuse it.
    fs::resize_file(file, limit + 1);
}

// name labels the trace, make builds the file at a path for the given size limit, and reason is
// the error text expected after the path.
struct odd_kind {
    const char* name;
    std::function<void(const fs::path&, std::size_t limit)> make;
    std::string reason;
};

// The first two kinds ignore the limit. The oversized reason ends in a space because the size
// follows it in the message.
const odd_kind odd_kinds[] = {
    {"FIFO", [](const fs::path& file, std::size_t) { make_fifo(file); }, "not a regular file"},
    {"link to /dev/zero",
     [](const fs::path& file, std::size_t) { fs::create_symlink("/dev/zero", file); },
     "not a regular file"},
    {"oversized file", make_oversized, "larger than "},
};

// Each of the six file-and-kind pairs must fail the GET and POST that read that file within the
// wait. Another endpoint must still answer 200, so one odd file never stalls the server. A FIFO
// opened for reading would block until some writer appears.
TEST(OddFiles, OddTableOrSettingsFileFailsOnlyTheRequestsThatReadIt) {
    server_process server;
    const struct {
        const char* name;
        std::size_t limit;
        std::string get_target, post_target, post_body, unaffected_target;
    } files[] = {
        {"books.csv", table_size_limit, "/api/books", "/api/books", R"({"book": {"id": "1"}})",
         "/api/movies"},
        {".env", env_size_limit, "/api/config", "/api/config", R"({"USER_NAME": "Ann"})",
         "/api/books"},
    };
    for (const auto& file : files) {
        for (const odd_kind& kind : odd_kinds) {
            SCOPED_TRACE(std::string(file.name) + " as " + kind.name);
            const fs::path path = server.data_dir() / file.name;
            kind.make(path, file.limit);
            // For example, "cannot read <data folder>/books.csv: not a regular file".
            const std::string failure = "cannot read " + path.string() + ": " + kind.reason;

            const auto read = get_within_wait(server.port(), file.get_target);
            ASSERT_TRUE(read) << "no answer within the wait";
            EXPECT_NE(read->status, 200);
            // The failure may be in the reply body or on standard error, so both are searched
            // together.
            EXPECT_NE((read->body + server.errors()).find(failure), std::string::npos)
                << server.errors();
            const auto unaffected = get_within_wait(server.port(), file.unaffected_target);
            ASSERT_TRUE(unaffected) << "no answer within the wait";
            EXPECT_EQ(unaffected->status, 200);
            const std::string error =
                expect_failure(post(server.port(), file.post_target, file.post_body));
            EXPECT_NE(error.find(failure), std::string::npos) << error;

            // fs::remove deletes the link itself, not /dev/zero. Each next kind starts with no
            // file at the path.
            fs::remove(path);
        }
    }
}

TEST(OddFiles, SettingsThatWouldPassTheReadLimitAreRefusedAndWriteNothing) {
    server_process server;
    const fs::path env = server.data_dir() / ".env";
    write_file(env, "USER_NAME=Ann\n");
    // Two values, each of a size a request may carry, that the file can't hold together.
    const std::string half(env_size_limit / 2, 'a');
    const std::string error = expect_failure(
        post(server.port(), "/api/config",
             R"({"TMDB_API_KEY": ")" + half + R"(", "OMDB_API_KEY": ")" + half + R"("})"));
    EXPECT_EQ(error, "cannot write " + env.string() + ": larger than 1 MiB");
    // The refused write left the old line byte for byte.
    EXPECT_EQ(read_file(env), "USER_NAME=Ann\n");
}

// GET /api/logs as a map: the order of its members carries no meaning.
std::map<std::string, std::string> listed_logs(const server_process& server) {
    // Unlike a plain get, a reply that never comes or is not 200 is recorded as a failure. The
    // empty map then makes the caller's comparison fail as well.
    const auto reply = get_within_wait(server.port(), "/api/logs");
    if (!reply || reply->status != 200) {
        ADD_FAILURE() << "GET /api/logs: " << (reply ? reply->raw : "no answer within the wait");
        return {};
    }
    std::map<std::string, std::string> logs;
    const auto listed = nlohmann::json::parse(reply->body);
    for (const auto& [name, text] : listed.items()) {
        logs[name] = text.get<std::string>();
    }
    return logs;
}

TEST(OddFiles, LogsWhoseRealPathLeavesTheLogsFolderAreNotListed) {
    server_process server;
    const fs::path data = server.data_dir();
    const fs::path logs = data / "logs";
    const fs::path outside = data.parent_path() / "outside";
    write_file(outside / "secret.md", "secret");
    write_file(data / "books.csv", books_header);
    write_file(logs / "books/a.md", "a");
    fs::create_directory_symlink(outside, logs / "linked");
    fs::create_symlink(outside / "secret.md", logs / "absolute.md");
    // From logs/books, ../../../ climbs through logs and data to their parent, so this reaches
    // outside/secret.md.
    fs::create_symlink("../../../outside/secret.md", logs / "books/relative.md");
    fs::create_symlink("linked/secret.md", logs / "through_folder.md");
    fs::create_symlink("/etc/passwd", logs / "passwd.md");
    fs::create_symlink("../books.csv", logs / "table.md");
    fs::create_symlink("books/a.md", logs / "alias.md");

    // Only alias.md is listed, with a's text, because its real path stays in logs. The table link
    // stays in the data folder but leaves logs, so it is left out too.
    EXPECT_EQ(listed_logs(server), (std::map<std::string, std::string>{
                                       {"logs/books/a.md", "a"},
                                       {"logs/alias.md", "a"},
                                   }));
}

// The lines of standard error that contain `text`.
std::vector<std::string> lines_naming(const std::string& errors, const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(errors);
    // getline splits on '\n' and drops it, so each kept line is whole and without its newline.
    for (std::string line; std::getline(in, line);) {
        if (line.find(text) != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Eight kinds of bad log are covered: bad bytes, a folder, a FIFO, a dangling link, a device, an
// oversized file, a link out of logs and a non-UTF-8 name. Each is left out, the good logs stay
// listed, and each bad path appears on exactly one error line.
TEST(OddFiles, BadLogsAreLeftOutEachWithOneLineAndTheRestListed) {
    server_process server;
    const fs::path logs = server.data_dir() / "logs";
    write_file(logs / "books/a.md", "a");
    write_file(logs / "movies/b.md", "b");
    write_file(server.data_dir().parent_path() / "outside.md", "outside");
    const struct {
        std::string name;
        std::function<void(const fs::path&)> make;
    } bad_logs[] = {
        {"books/latin1.md", [](const fs::path& p) { write_file(p, "Caf\xE9"); }},
        {"books/folder.md", [](const fs::path& p) { fs::create_directories(p); }},
        {"books/fifo.md", make_fifo},
        {"books/dangling.md", [](const fs::path& p) { fs::create_symlink("missing.md", p); }},
        {"movies/zero.md", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"movies/big.md", [](const fs::path& p) { make_oversized(p, log_size_limit); }},
        {"movies/out.md", [](const fs::path& p) { fs::create_symlink("../../../outside.md", p); }},
        {"movies/Caf\xE9.md", [](const fs::path& p) { write_file(p, "name not UTF-8"); }},
    };
    for (const auto& bad : bad_logs) {
        bad.make(logs / bad.name);
    }

    EXPECT_EQ(listed_logs(server), (std::map<std::string, std::string>{
                                       {"logs/books/a.md", "a"},
                                       {"logs/movies/b.md", "b"},
                                   }));
    const std::string errors = server.errors();
    for (const auto& bad : bad_logs) {
        // The full path is searched, so a line naming only a parent folder does not count.
        const auto lines = lines_naming(errors, (logs / bad.name).string());
        ASSERT_EQ(lines.size(), 1u) << bad.name << "\n" << errors;
        EXPECT_NE(lines[0].find("] error: "), std::string::npos) << lines[0];
    }
}

TEST(OddFiles, LeftoverTemporaryFilesAreRemovedAtStartAndLookAlikesKept) {
    const temporary_folder scratch;
    const fs::path data = scratch.path() / "data";
    const std::string leftovers[] = {
        ".books.csv.quillora-tmp-AbC123",
        ".movies.csv.quillora-tmp-000000",
        ".env.quillora-tmp-zZ9yY8",
        "logs/books/.12.md.quillora-tmp-x9Y8z7",
        "logs/movies/.3.md.quillora-tmp-Qw3rTy",
        "logs/books/sub/.4.md.quillora-tmp-AbC123",
        "backups/2026-12-16T10-31-00/logs/books/.5.md.quillora-tmp-AbC123",
        // A snapshot that was never finished goes whole.
        "backups/.2026-12-16T10-31-01.quillora-tmp-AbC123/logs/books/6.md",
    };
    // These differ from a leftover in one way each: no leading dot, one character too many, no
    // temporary suffix, a folder the server never writes to, or a finished snapshot's ordinary
    // file.
    const std::string look_alikes[] = {
        "books.csv.quillora-tmp-AbC123",
        ".books.csv.quillora-tmp-AbC1234",
        ".books.csv.AbC123",
        "notes/.4.md.quillora-tmp-AbC123", // in a folder the server writes nothing to
        "backups/2026-12-16T10-31-00/logs/books/5.md",
    };
    for (const std::string& name : look_alikes) {
        write_file(data / name, "kept");
    }
    fs::create_directories(data / "logs/movies");
    fs::create_directories(data / "logs/books/sub");
    // Only regular files are leftovers.
    fs::create_directories(data / ".folder.quillora-tmp-AbC123");
    fs::create_symlink("books.csv.quillora-tmp-AbC123", data / ".link.quillora-tmp-AbC123");
    // This is taken before the leftovers are written. After the start, the tree must match it
    // again, plus the ignore file.
    const auto expected = snapshot(data);
    for (const std::string& name : leftovers) {
        write_file(data / name, "partial");
    }
    server_options options;
    options.data_dir = data;
    const std::string support_leftover = ".config.quillora-tmp-AbC123";
    // A leftover beside the bootstrap file in the home folder must be removed too.
    options.prepare_home = [&](const fs::path& home) {
        write_file(bootstrap_file_in(home).parent_path() / support_leftover, "partial");
    };
    server_process server(options);
    auto with_sync_ignore_file = expected;
    // The server writes this file into the data folder at start, so it is the one expected
    // addition.
    with_sync_ignore_file[".stignore"] = sync_ignore_text;
    EXPECT_EQ(snapshot(data), with_sync_ignore_file);
    EXPECT_FALSE(fs::exists(bootstrap_file_in(server.home()).parent_path() / support_leftover));
}

} // namespace
} // namespace quillora::testing
