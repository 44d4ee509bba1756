// GET and POST /api/config through the real server: what is reported, the exact bytes of
// the settings file after a write, its mode, and the values that are refused.
#include "data_files.hpp"
#include "server_process.hpp"
#include "settings_files.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

TEST(Settings, WithoutAFileAllManagedKeysAreEmpty) {
    server_process server;
    const http_reply reply = get(server.port(), "/api/config");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.header("Content-Type"), "application/json");
    EXPECT_EQ(reply.body,
              R"({"AI_PROVIDER": "", "TMDB_API_KEY": "", "OMDB_API_KEY": "", "DATA_PATH": "", )"
              R"("USER_NAME": "", "BOOK_GOAL": "", "MOVIE_GOAL": "", "GOAL_YEAR": "", )"
              R"("GEMINI_API_KEY": "", "GEMINI_MODEL": "", "ANTHROPIC_API_KEY": "", )"
              R"("ANTHROPIC_MODEL": "", "OPENAI_API_KEY": "", "OPENAI_MODEL": "", )"
              R"("OPENAI_BASE_URL": ""})");
    EXPECT_FALSE(fs::exists(server.data_dir() / ".env"));
}

TEST(Settings, HandWrittenFileIsReadAndWrittenBackInItsOwnForm) {
    server_process server;
    const fs::path env = server.data_dir() / ".env";
    const std::string long_key = "sk-ant-" + std::string(300, 'x') + "-end";
    write_file(env, "# note\n\nAI_PROVIDER = anthropic \nA=b=c\r\n"
                    "GEMINI_API_KEY=\"quoted # value\"\r"
                    "TMDB_API_KEY=first\n  not a setting\nUSER_NAME=Zo\xC3\xAB\n"
                    "ANTHROPIC_API_KEY=" +
                        long_key + "\nTMDB_API_KEY = second\n");
    fs::permissions(env, fs::perms(0644));

    const http_reply reply = get(server.port(), "/api/config");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, R"({"AI_PROVIDER": "anthropic", "TMDB_API_KEY": "second", )"
                          R"("OMDB_API_KEY": "", "DATA_PATH": "", "USER_NAME": "Zo\u00eb", )"
                          R"("BOOK_GOAL": "", "MOVIE_GOAL": "", "GOAL_YEAR": "", )"
                          R"("GEMINI_API_KEY": "\"quoted # value\"", "GEMINI_MODEL": "", )"
                          R"("ANTHROPIC_API_KEY": ")" +
                              long_key +
                              R"(", "ANTHROPIC_MODEL": "", "OPENAI_API_KEY": "", )"
                              R"("OPENAI_MODEL": "", "OPENAI_BASE_URL": ""})");

    // Any write leaves just the settings, one per line, each key once where it first was.
    EXPECT_EQ(post(server.port(), "/api/config", "{}").body, success);
    EXPECT_EQ(read_file(env), "AI_PROVIDER=anthropic\nA=b=c\nGEMINI_API_KEY=\"quoted # value\"\n"
                              "TMDB_API_KEY=second\nUSER_NAME=Zo\xC3\xAB\n"
                              "ANTHROPIC_API_KEY=" +
                                  long_key + "\n");
    EXPECT_EQ(file_mode(env), 0600u);
}

TEST(Settings, ADataPathWrittenByAnotherComputerIsShownAsTheFolderInUse) {
    server_process server;
    write_file(server.data_dir() / ".env",
               "DATA_PATH=/home/someone-else/Quillora\nUSER_NAME=Ada\n");
    const json config = json::parse(get(server.port(), "/api/config").body);
    EXPECT_EQ(config["DATA_PATH"], server.data_dir().string());
    EXPECT_EQ(config["USER_NAME"], "Ada");
}

TEST(Settings, PostSetsOnlyTheManagedKeysItNames) {
    server_process server;
    const fs::path env = server.data_dir() / ".env";
    write_file(env, "EXTRA=keep\nAI_PROVIDER=gemini\nTMDB_API_KEY=old\n");

    const http_reply reply = post(server.port(), "/api/config",
                                  R"({"AI_PROVIDER": "anthropic", "EXTRA": "changed", "other": "x",
                 "TMDB_API_KEY": "", "USER_NAME": "Ada", "GEMINI_API_KEY": "g-key",
                 "GOAL_YEAR": "2026", "BOOK_GOAL": "12"})");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.header("Content-Type"), "application/json");
    EXPECT_EQ(reply.body, success);
    // New keys follow in the order of the reported keys, not of the body.
    EXPECT_EQ(read_file(env),
              "EXTRA=keep\nAI_PROVIDER=anthropic\nTMDB_API_KEY=\n"
              "USER_NAME=Ada\nBOOK_GOAL=12\nGOAL_YEAR=2026\nGEMINI_API_KEY=g-key\n");
    EXPECT_EQ(file_mode(env), 0600u);

    const json config = config_of(server.port());
    EXPECT_EQ(config["AI_PROVIDER"], "anthropic");
    EXPECT_EQ(config["TMDB_API_KEY"], "");
    EXPECT_EQ(config["GEMINI_API_KEY"], "g-key");
    EXPECT_EQ(config["BOOK_GOAL"], "12");
    EXPECT_EQ(config.size(), 15u);
    EXPECT_FALSE(config.contains("EXTRA"));

    // The file is read anew for every request: a change by hand applies at once.
    write_file(env, "AI_PROVIDER=gemini\n");
    EXPECT_EQ(config_of(server.port())["AI_PROVIDER"], "gemini");
}

TEST(Settings, FirstPostCreatesTheFileOwnerOnly) {
    server_process server;
    const fs::path env = server.data_dir() / ".env";
    EXPECT_EQ(post(server.port(), "/api/config", "{}").body, success);
    EXPECT_EQ(read_file(env), "");
    EXPECT_EQ(file_mode(env), 0600u);
    EXPECT_EQ(post(server.port(), "/api/config", R"({"AI_PROVIDER": "gemini"})").body, success);
    EXPECT_EQ(read_file(env), "AI_PROVIDER=gemini\n");
    EXPECT_EQ(file_mode(env), 0600u);
}

TEST(Settings, ValuesThatAreNotTextAreStoredAsTheirJsonText) {
    server_process server;
    EXPECT_EQ(post(server.port(), "/api/config",
                   R"({"ANTHROPIC_API_KEY": {"k": "a\nb"}, "TMDB_API_KEY": null,
                       "OMDB_API_KEY": [1, "x"], "GEMINI_API_KEY": true,
                       "AI_PROVIDER": 4.5, "USER_NAME": 1880})")
                  .body,
              success);
    EXPECT_EQ(read_file(server.data_dir() / ".env"),
              "AI_PROVIDER=4.5\nTMDB_API_KEY=\nOMDB_API_KEY=[1,\"x\"]\nUSER_NAME=1880\n"
              "GEMINI_API_KEY=true\nANTHROPIC_API_KEY={\"k\":\"a\\nb\"}\n");
}

TEST(Settings, ALineBreakInAValueIsRefusedAndNothingIsWritten) {
    for (const std::string body : {
             R"({"AI_PROVIDER": "gemini\nUSER_NAME=Mallory"})",
             R"({"AI_PROVIDER": "fine", "GEMINI_API_KEY": "a\rb"})",
             R"({"USER_NAME": "Ada\r\n"})",
             R"({"TMDB_API_KEY": "\n"})",
         }) {
        server_process server;
        write_file(server.data_dir() / ".env", "AI_PROVIDER=anthropic\nUSER_NAME=Ada\n");
        const auto before = snapshot(server.data_dir());
        const std::string error = expect_failure(post(server.port(), "/api/config", body));
        EXPECT_NE(error.find("line break"), std::string::npos) << error;
        EXPECT_EQ(snapshot(server.data_dir()), before) << body;
        EXPECT_EQ(config_of(server.port())["USER_NAME"], "Ada") << body;
    }
}

TEST(Settings, AFileThatIsNotUtf8GetsNoAnswerAndIsNotRewritten) {
    server_process server;
    write_file(server.data_dir() / ".env", "USER_NAME=Zo\xEB\n");
    const auto before = snapshot(server.data_dir());
    EXPECT_FALSE(get(server.port(), "/api/config").answered);
    const std::string error =
        expect_failure(post(server.port(), "/api/config", R"({"AI_PROVIDER": "gemini"})"));
    EXPECT_NE(error.find(".env"), std::string::npos) << error;
    EXPECT_EQ(snapshot(server.data_dir()), before);
    // The server goes on serving.
    EXPECT_EQ(get(server.port(), "/api/books").status, 200);
}

TEST(Settings, PostsArrivingTogetherAreAllApplied) {
    // The page posts up to four settings at once on its first load.
    server_process server;
    const std::vector<std::pair<std::string, std::string>> settings{{"AI_PROVIDER", "anthropic"},
                                                                    {"ANTHROPIC_API_KEY", "a-key"},
                                                                    {"GEMINI_API_KEY", "g-key"},
                                                                    {"TMDB_API_KEY", "t-key"}};
    std::vector<std::thread> clients;
    std::vector<http_reply> replies(settings.size());
    for (std::size_t i = 0; i < settings.size(); ++i) {
        clients.emplace_back([&, i] {
            replies[i] = post(server.port(), "/api/config",
                              json{{settings[i].first, settings[i].second}}.dump());
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    const json config = config_of(server.port());
    for (std::size_t i = 0; i < settings.size(); ++i) {
        EXPECT_EQ(replies[i].body, success);
        EXPECT_EQ(config[settings[i].first], settings[i].second);
    }
}

} // namespace
} // namespace quillora::testing
