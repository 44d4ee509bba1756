// POST /api/setup through the real server: the name, the new data directory and the switch
// to it, the bootstrap file that selects it at the next start, the failures that change
// nothing, and the per-user data folder used when the default one can't be created.
#include "data_files.hpp"
#include "server_process.hpp"
#include "settings_files.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

std::string setup_answer(const std::string& data_path) {
    return R"({"success": true, "dataPath": ")" + data_path + R"("})";
}

http_reply setup(const server_process& server, const json& body) {
    return post(server.port(), "/api/setup", body.dump());
}

http_reply add_book(unsigned short port, const std::string& id) {
    return post(port, "/api/books",
                json{{"book", {{"title", "Book " + id}, {"id", id}}}, {"action", "add"}}.dump());
}

TEST(Setup, WithoutADataPathOnlyTheNameIsStored) {
    const struct {
        std::optional<std::string> env_before;
        std::string body;
        std::string env_after;
        std::string user_name;
    } cases[] = {
        {std::nullopt, R"({"userName": "Ada", "dataPath": ""})", "USER_NAME=Ada\n", "Ada"},
        {"AI_PROVIDER = anthropic\n# c\n", R"({"userName": "Ada"})",
         "AI_PROVIDER=anthropic\nUSER_NAME=Ada\n", "Ada"},
        {std::nullopt, R"({"userName": "", "dataPath": ""})", "", ""},
        {"USER_NAME=Ada\r\n\r\n", "{}", "USER_NAME=Ada\n", "Ada"},
        // Blanks are stored but read back empty, so the page shows onboarding again.
        {"USER_NAME=Ada\n", R"({"userName": "   "})", "USER_NAME=   \n", ""},
        {"USER_NAME=Ada\n", R"({"userName": null})", "USER_NAME=Ada\n", "Ada"},
        {"DATA_PATH=/kept\nUSER_NAME=Ada\n", R"({"userName": "Bea", "dataPath": ""})",
         "DATA_PATH=/kept\nUSER_NAME=Bea\n", "Bea"},
        {std::nullopt, R"({"userName": 7})", "USER_NAME=7\n", "7"},
        // A blank path names no folder, as a blank bootstrap file names none at start.
        {std::nullopt, R"({"userName": "Ada", "dataPath": " \t "})", "USER_NAME=Ada\n", "Ada"},
        {std::nullopt, R"({"userName": "Zo\u00eb \ud83c\udf77"})",
         "USER_NAME=Zo\xC3\xAB \xF0\x9F\x8D\xB7\n", "Zo\xC3\xAB \xF0\x9F\x8D\xB7"},
    };
    for (const auto& test : cases) {
        server_process server;
        const fs::path env = server.data_dir() / ".env";
        if (test.env_before) {
            write_file(env, *test.env_before);
            fs::permissions(env, fs::perms(0644));
        }
        const http_reply reply = post(server.port(), "/api/setup", test.body);
        EXPECT_EQ(reply.status, 200) << test.body;
        EXPECT_EQ(reply.header("Content-Type"), "application/json");
        EXPECT_EQ(reply.body, setup_answer(server.data_dir().string())) << test.body;
        EXPECT_EQ(read_file(env), test.env_after) << test.body;
        EXPECT_EQ(file_mode(env), 0600u) << test.body;
        const json config = config_of(server.port());
        EXPECT_EQ(config["USER_NAME"], test.user_name) << test.body;
        // No directory was named: no tables, no bootstrap file.
        EXPECT_EQ(snapshot(server.data_dir()),
                  (std::map<std::string, std::string>{{".env", test.env_after},
                                                      {".stignore", sync_ignore_text},
                                                      {"logs", "<folder>"}}))
            << test.body;
        EXPECT_FALSE(fs::exists(bootstrap_file_in(server.home()))) << test.body;
    }
}

TEST(Setup, DataPathIsRememberedAsGivenAndAnsweredExpandedInNormalForm) {
    // {S} stands for a scratch folder, {HOME} for the server's home.
    const struct {
        std::string data_path;
        std::string answer;
        std::string location;
    } cases[] = {
        {"{S}/journal", "{S}/journal", "{S}/journal"},
        {"{S}//new/./parents/deep/", "{S}/new/parents/deep", "{S}/new/parents/deep"},
        {"{S}/a/../b", "{S}/a/../b", "{S}/b"},
        {"~/journal", "{HOME}/journal", "{HOME}/journal"},
        {"~", "{HOME}", "{HOME}"},
        // Used trimmed, as the next start reads the bootstrap file, so both runs agree.
        {" ~/journal \n", "{HOME}/journal", "{HOME}/journal"},
        // Relative to the home folder, as with `~/`: never inside the page folder it serves.
        {"journal", "{HOME}/journal", "{HOME}/journal"},
        {"./rel//nested/", "{HOME}/rel/nested", "{HOME}/rel/nested"},
        {"{S}/Caf\xC3\xA9 journal", "{S}/Caf\xC3\xA9 journal", "{S}/Caf\xC3\xA9 journal"},
    };
    for (const auto& test : cases) {
        temporary_folder scratch;
        server_process server;
        const auto fill = [&](const std::string& text) {
            return replace_all(replace_all(text, "{S}", scratch.path().string()), "{HOME}",
                               server.home().string());
        };
        const auto old_files = snapshot(server.data_dir());
        const std::string data_path = fill(test.data_path);
        const std::string answer = fill(test.answer);
        const fs::path location = fill(test.location);

        const http_reply reply = setup(server, {{"userName", "Ada"}, {"dataPath", data_path}});
        EXPECT_EQ(reply.status, 200) << data_path;
        EXPECT_EQ(json::parse(reply.body, nullptr, false),
                  (json{{"success", true}, {"dataPath", answer}}))
            << reply.body;
        const fs::path bootstrap = bootstrap_file_in(server.home());
        EXPECT_EQ(read_file(bootstrap), data_path);
        EXPECT_EQ(file_mode(bootstrap), 0600u) << data_path;

        EXPECT_EQ(read_file(location / "books.csv"), books_header) << data_path;
        EXPECT_EQ(read_file(location / "movies.csv"), movies_header) << data_path;
        EXPECT_TRUE(fs::is_directory(location / "logs")) << data_path;
        EXPECT_EQ(read_file(location / ".env"), "USER_NAME=Ada\nDATA_PATH=" + answer + "\n")
            << data_path;
        EXPECT_EQ(file_mode(location / ".env"), 0600u) << data_path;

        const json config = config_of(server.port());
        EXPECT_EQ(config["USER_NAME"], "Ada") << data_path;
        EXPECT_EQ(config["DATA_PATH"], answer) << data_path;
        EXPECT_EQ(snapshot(server.data_dir()), old_files) << data_path;
    }
}

TEST(Setup, SwitchUsesTheNewDirectoryAsItIsAndCarriesNothingOver) {
    temporary_folder scratch;
    const fs::path journal = scratch.path() / "journal";
    // LF line ends and no CR: any rewrite of the table would show.
    const std::string books =
        "title,author,year,my_rating,date_finished,recommended_by,id,summary_path\n"
        "Kept,Someone,1999,4,,,b1,logs/books/kept.md\n";
    write_file(journal / "books.csv", books);
    write_file(journal / "logs" / "books" / "kept.md", "# Kept\n");
    write_file(journal / ".env", "TMDB_API_KEY=t-key\nUSER_NAME=Old\n");
    fs::permissions(journal / ".env", fs::perms(0644));

    server_options options;
    options.prepare_home = [](const fs::path& home) {
        write_file(bootstrap_file_in(home), "/an/earlier/choice\n");
        fs::permissions(bootstrap_file_in(home), fs::perms(0644));
    };
    server_process server(options);
    write_file(server.data_dir() / ".env", "ANTHROPIC_API_KEY=secret\nUSER_NAME=Old\n");
    const auto old_files = snapshot(server.data_dir());

    EXPECT_EQ(setup(server, {{"userName", "New"}, {"dataPath", journal.string()}}).body,
              setup_answer(journal.string()));
    EXPECT_EQ(read_file(journal / "books.csv"), books);
    EXPECT_EQ(read_file(journal / "movies.csv"), movies_header);
    EXPECT_EQ(read_file(journal / "logs" / "books" / "kept.md"), "# Kept\n");
    EXPECT_EQ(read_file(journal / ".env"),
              "TMDB_API_KEY=t-key\nUSER_NAME=New\nDATA_PATH=" + journal.string() + "\n");
    EXPECT_EQ(file_mode(journal / ".env"), 0600u);
    EXPECT_EQ(read_file(bootstrap_file_in(server.home())), journal.string());
    EXPECT_EQ(file_mode(bootstrap_file_in(server.home())), 0600u);

    // Every later request reads and writes the new directory.
    const json config = config_of(server.port());
    EXPECT_EQ(config["ANTHROPIC_API_KEY"], "");
    EXPECT_EQ(config["TMDB_API_KEY"], "t-key");
    EXPECT_NE(get(server.port(), "/api/books").body.find("\"Kept\""), std::string::npos);
    EXPECT_EQ(get(server.port(), "/api/movies").body, "[]");
    EXPECT_NE(get(server.port(), "/api/logs").body.find("logs/books/kept.md"), std::string::npos);
    EXPECT_EQ(add_book(server.port(), "b2").body, success);
    EXPECT_NE(read_file(journal / "books.csv").find("Book b2"), std::string::npos);
    EXPECT_EQ(
        post(server.port(), "/api/logs", R"({"path": "logs/books/new.md", "content": "# New"})")
            .body,
        success);
    EXPECT_EQ(read_file(journal / "logs" / "books" / "new.md"), "# New");
    EXPECT_EQ(post(server.port(), "/api/config", R"({"AI_PROVIDER": "anthropic"})").body, success);
    EXPECT_NE(read_file(journal / ".env").find("AI_PROVIDER=anthropic\n"), std::string::npos);
    EXPECT_EQ(snapshot(server.data_dir()), old_files);
}

TEST(Setup, NextStartFindsTheChosenDirectory) {
    temporary_folder home;
    const std::map<std::string, std::string> environment{
        {"HOME", home.path().string()}, {"XDG_CONFIG_HOME", (home.path() / ".config").string()}};
    const fs::path journal = home.path() / "journal";
    {
        server_options options;
        options.environment = environment;
        server_process first(options);
        EXPECT_EQ(setup(first, {{"userName", "Ada"}, {"dataPath", "~/journal"}}).body,
                  setup_answer(journal.string()));
        EXPECT_EQ(add_book(first.port(), "b1").body, success);
    }
    EXPECT_EQ(read_file(bootstrap_file_in(home.path())), "~/journal");

    server_options options;
    options.environment = environment;
    options.port = free_port();
    options.arguments = {"--port", std::to_string(*options.port)};
    server_process second(options);
    EXPECT_EQ(second.output(), start_lines(second.port(), journal.string()));
    const json config = config_of(second.port());
    EXPECT_EQ(config["USER_NAME"], "Ada");
    EXPECT_EQ(config["DATA_PATH"], journal.string());
    EXPECT_NE(get(second.port(), "/api/books").body.find("Book b1"), std::string::npos);
}

TEST(Setup, ADirectoryThatCannotBeCreatedChangesNothing) {
    // Root may create folders anywhere, but not below a regular file.
    for (const std::string name : {"a-file/journal", "a-file", "a-file/deeper/journal"}) {
        temporary_folder scratch;
        write_file(scratch.path() / "a-file", "in the way");
        const fs::path wanted = scratch.path() / name;
        server_process server;
        write_file(server.data_dir() / ".env", "USER_NAME=Old\n");
        const auto old_files = snapshot(server.data_dir());

        const std::string error =
            expect_failure(setup(server, {{"userName", "New"}, {"dataPath", wanted.string()}}));
        EXPECT_NE(error.find(wanted.string()), std::string::npos) << error;
        EXPECT_EQ(snapshot(server.data_dir()), old_files) << name;
        EXPECT_EQ(read_file(scratch.path() / "a-file"), "in the way");
        EXPECT_FALSE(fs::exists(bootstrap_file_in(server.home()))) << name;

        // The server stays on its directory.
        EXPECT_EQ(config_of(server.port())["USER_NAME"], "Old") << name;
        EXPECT_EQ(add_book(server.port(), "b1").body, success);
        EXPECT_TRUE(fs::exists(server.data_dir() / "books.csv")) << name;
    }
}

TEST(Setup, RefusedBodiesChangeNothing) {
    // {NEW} stands for a directory that does not exist yet.
    for (const std::string body : {
             R"({"userName": "Ada\nDATA_PATH=/elsewhere", "dataPath": "{NEW}"})",
             R"({"userName": "Ada\r", "dataPath": ""})",
             R"({"userName": "Ada", "dataPath": 5})",
             R"({"userName": "Ada", "dataPath": null})",
             R"({"userName": "Ada", "dataPath": ["{NEW}"]})",
             R"({"userName": "Ada", "dataPath": {"path": "{NEW}"}})",
             R"({"userName": "Ada", "dataPath": "{NEW}\nAI_PROVIDER=x"})",
         }) {
        temporary_folder scratch;
        const fs::path new_dir = scratch.path() / "new";
        server_process server;
        write_file(server.data_dir() / ".env", "USER_NAME=Old\n");
        const auto old_files = snapshot(server.data_dir());

        expect_failure(
            post(server.port(), "/api/setup", replace_all(body, "{NEW}", new_dir.string())));
        EXPECT_TRUE(fs::is_empty(scratch.path())) << body;
        EXPECT_EQ(snapshot(server.data_dir()), old_files) << body;
        EXPECT_FALSE(fs::exists(bootstrap_file_in(server.home()))) << body;
        EXPECT_EQ(config_of(server.port())["USER_NAME"], "Old") << body;
    }
}

TEST(Setup, ABootstrapFileThatCannotBeWrittenFailsAfterTheSwitch) {
    temporary_folder scratch;
    const fs::path journal = scratch.path() / "journal";
    server_options options;
    // A regular file where the support folder should be.
    options.prepare_home = [](const fs::path& home) {
        write_file(bootstrap_file_in(home).parent_path(), "in the way");
    };
    server_process server(options);
    write_file(server.data_dir() / ".env", "USER_NAME=Old\n");
    const auto old_files = snapshot(server.data_dir());

    const std::string error =
        expect_failure(setup(server, {{"userName", "New"}, {"dataPath", journal.string()}}));
    EXPECT_NE(error.find("com.quillora.mediajournal"), std::string::npos) << error;
    // The server runs on the new directory for the rest of this run.
    EXPECT_EQ(config_of(server.port())["USER_NAME"], "");
    EXPECT_EQ(add_book(server.port(), "b1").body, success);
    EXPECT_TRUE(fs::exists(journal / "books.csv"));
    EXPECT_EQ(snapshot(server.data_dir()), old_files);
}

// A copy of the server in a resource folder of the test's own, whose default data
// directory beside the page folder is blocked by a regular file.
fs::path copy_server_beside_a_blocked_default(const fs::path& resources) {
    const fs::path binary = resources / "frontend" / "quillora-server";
    fs::create_directories(binary.parent_path());
    fs::copy_file(server_binary(), binary);
    write_file(resources / "quillora_data", "not a folder");
    return binary;
}

TEST(Setup, FirstStartFallsBackToTheUserDataFolder) {
    // {S} stands for a scratch folder, {HOME} for the server's home.
    const struct {
        std::string xdg_data_home;
        std::vector<std::string> arguments;
        std::string expected;
    } cases[] = {
        {"", {}, "{HOME}/.local/share/com.quillora.mediajournal/quillora_data"},
        {"{S}/xdg", {}, "{S}/xdg/com.quillora.mediajournal/quillora_data"},
        {"{S}/xdg", {"--data-dir="}, "{S}/xdg/com.quillora.mediajournal/quillora_data"},
    };
    for (const auto& test : cases) {
        temporary_folder scratch;
        const std::string s = scratch.path().string();
        server_options options;
        options.binary = copy_server_beside_a_blocked_default(scratch.path() / "resources");
        options.environment["XDG_DATA_HOME"] = replace_all(test.xdg_data_home, "{S}", s);
        options.port = free_port();
        options.arguments = test.arguments;
        options.arguments.push_back("--port");
        options.arguments.push_back(std::to_string(*options.port));
        // A journal already there is served, so the folder is the one in use.
        options.prepare_home = [&](const fs::path& home) {
            const fs::path folder =
                replace_all(replace_all(test.expected, "{S}", s), "{HOME}", home.string());
            write_file(fs::path(folder) / "books.csv", books_header + "Found,,,,,,b1,\r\n");
        };
        server_process server(options);
        const std::string expected =
            replace_all(replace_all(test.expected, "{S}", s), "{HOME}", server.home().string());
        const std::string blocked = s + "/resources/quillora_data";

        const std::string output = server.output();
        const std::size_t first_line_end = output.find('\n');
        ASSERT_NE(first_line_end, std::string::npos) << output;
        const std::string notice = output.substr(0, first_line_end);
        EXPECT_NE(notice.find(blocked), std::string::npos) << notice;
        EXPECT_NE(notice.find(expected), std::string::npos) << notice;
        EXPECT_EQ(output.substr(first_line_end + 1), start_lines(server.port(), expected));
        EXPECT_EQ(read_file(blocked), "not a folder");

        EXPECT_NE(get(server.port(), "/api/books").body.find("Found"), std::string::npos);
        EXPECT_EQ(post(server.port(), "/api/config", R"({"AI_PROVIDER": "gemini"})").body, success);
        EXPECT_EQ(read_file(fs::path(expected) / ".env"), "AI_PROVIDER=gemini\n");
    }
}

TEST(Setup, NoFallbackForAChosenDirectoryOrWhenTheUserFolderFailsToo) {
    // {S} stands for a scratch folder.
    const struct {
        std::optional<std::string> bootstrap;
        std::string xdg_data_home;
        std::string folder;
        std::string state;
        int write_status; // of a write into it
    } cases[] = {
        // A directory the user chose is never swapped for another: it is missing.
        {"{S}/resources/quillora_data/journal", "{S}/xdg", "{S}/resources/quillora_data/journal",
         "missing", 409},
        // Offered to setup; the first write that would make it fails naming it.
        {std::nullopt, "{S}/resources/quillora_data",
         "{S}/resources/quillora_data/com.quillora.mediajournal/quillora_data", "unchosen", 500},
    };
    for (const auto& test : cases) {
        temporary_folder scratch;
        const std::string s = scratch.path().string();
        server_options options;
        options.binary = copy_server_beside_a_blocked_default(scratch.path() / "resources");
        options.environment["XDG_DATA_HOME"] = replace_all(test.xdg_data_home, "{S}", s);
        options.port = free_port();
        options.arguments = {"--port", std::to_string(*options.port)};
        if (test.bootstrap) {
            const std::string content = replace_all(*test.bootstrap, "{S}", s);
            options.prepare_home = [content](const fs::path& home) {
                write_file(bootstrap_file_in(home), content);
            };
        }
        server_process server(options);
        const std::string folder = replace_all(test.folder, "{S}", s);
        EXPECT_EQ(get(server.port(), "/api/data-folder").body,
                  R"({"path": ")" + folder + R"(", "state": ")" + test.state + R"("})");
        const http_reply write = add_book(server.port(), "b1");
        EXPECT_EQ(write.status, test.write_status);
        EXPECT_NE(write.body.find(folder), std::string::npos) << write.body;
        EXPECT_EQ(read_file(s + "/resources/quillora_data"), "not a folder");
        EXPECT_FALSE(fs::exists(s + "/xdg"));
    }
}

} // namespace
} // namespace quillora::testing
