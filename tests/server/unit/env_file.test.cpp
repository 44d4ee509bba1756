// The settings file: how its lines are read, the bytes a table is written as, and what
// load_env / save_env do with missing, foreign and existing files.
#include "store/env_file.hpp"

#include "data_files.hpp"
#include "temporary_folder.hpp"

#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace quillora {
namespace {

namespace fs = std::filesystem;
using entries = std::vector<std::pair<std::string, std::string>>;

TEST(EnvFile, ParsesLinesIntoKeysAndValuesInFirstSeenOrder) {
    const struct {
        std::string text;
        entries expected;
    } cases[] = {
        {"", {}},
        {"A=1", {{"A", "1"}}},
        {"A=1\nB=2\n", {{"A", "1"}, {"B", "2"}}},
        {"A=1\r\nB=2\r\n", {{"A", "1"}, {"B", "2"}}},
        {"A=1\rB=2\r", {{"A", "1"}, {"B", "2"}}},
        // A CR LF pair is one line end; CR then LF after a blank line are two.
        {"A=1\r\n\rB=2\n\r\nC=3", {{"A", "1"}, {"B", "2"}, {"C", "3"}}},
        {"  KEY \t=\t two  words \f\v\n", {{"KEY", "two  words"}}},
        {"MY KEY = v", {{"MY KEY", "v"}}},
        {"# note\n\nAI_PROVIDER = anthropic \nA=b=c\n",
         {{"AI_PROVIDER", "anthropic"}, {"A", "b=c"}}},
        {"   # A=1\n#B=2\nC=3 # not a comment\nD=#x\n", {{"C", "3 # not a comment"}, {"D", "#x"}}},
        {"no equals sign\n\n   \t\nE=\nF=  \n", {{"E", ""}, {"F", ""}}},
        {"==x\n= y\n", {{"", "y"}}},
        {"Q=\"quoted value\"\nS='single'\nT=\"open",
         {{"Q", "\"quoted value\""}, {"S", "'single'"}, {"T", "\"open"}}},
        {"A=1\nB=2\nA=3\nA = 4 \n", {{"A", "4"}, {"B", "2"}}},
        {"A=1\n#A=2\nA\n", {{"A", "1"}}},
        {"K=Caf\xC3\xA9 \xF0\x9F\x8D\xB7\n", {{"K", "Caf\xC3\xA9 \xF0\x9F\x8D\xB7"}}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(parse_env(test.text).entries(), test.expected) << test.text;
    }
}

TEST(EnvFile, RendersOneLineEachInTableOrder) {
    env_table table;
    EXPECT_EQ(render_env(table), "");

    table.set("B", "2");
    table.set("A", "b=c");
    table.set("EMPTY", "");
    table.set("B", "\"new\" # kept");
    EXPECT_EQ(render_env(table), "B=\"new\" # kept\nA=b=c\nEMPTY=\n");
    EXPECT_EQ(parse_env(render_env(table)).entries(), table.entries());

    // Reading and writing back drops comments, blank lines and spacing, nothing else.
    EXPECT_EQ(render_env(parse_env("# c\r\n\r\n X = 1 \r\nY=2\rX=3\n")), "X=3\nY=2\n");
}

unsigned mode_of(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info.st_mode & 07777;
}

TEST(EnvFile, LoadAndSave) {
    const testing::temporary_folder scratch;
    const fs::path file = scratch.path() / ".env";
    EXPECT_TRUE(load_env(file).entries().empty());
    EXPECT_FALSE(fs::exists(file));

    testing::write_file(file, "A = 1\r\n# c\r\nB=\xC3\xA9\r\n");
    fs::permissions(file, fs::perms(0644));
    const env_table table = load_env(file);
    EXPECT_EQ(table.entries(), (entries{{"A", "1"}, {"B", "\xC3\xA9"}}));
    save_env(file, table);
    EXPECT_EQ(testing::read_file(file), "A=1\nB=\xC3\xA9\n");
    EXPECT_EQ(mode_of(file), 0600u);

    save_env(file, env_table{});
    EXPECT_EQ(testing::read_file(file), "");
    EXPECT_EQ(mode_of(file), 0600u);
    // The temporary file of the replacement is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 1);

    testing::write_file(file, "A=\xC3\n");
    try {
        load_env(file);
        ADD_FAILURE() << "a file that is not UTF-8 was read";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace quillora
