// The names of the server's temporary files: what the writer makes, the cleaner knows, and
// nothing else.
#include "store/temporary_files.hpp"

#include <gtest/gtest.h>
#include <string>

namespace quillora {
namespace {

// The name mkstemp makes of a template: its trailing Xs replaced by random characters.
std::string filled(std::string name_template) {
    name_template.replace(name_template.size() - 6, 6, "aZ09bY");
    return name_template;
}

TEST(TemporaryNames, WhatTheWriterMakesTheCleanerKnowsAndNoReaderTakesForData) {
    const std::string targets[] = {"books.csv", "12.md", ".env", "config", std::string(255, 'a')};
    for (const std::string& target : targets) {
        const std::string name_template = temporary_name_template(target);
        const std::string name = filled(name_template);
        EXPECT_TRUE(name_template.ends_with("XXXXXX")) << name_template;
        EXPECT_TRUE(is_temporary_name(name)) << name;
        EXPECT_TRUE(name.starts_with('.')) << name;
        EXPECT_FALSE(name.ends_with(".md") || name.ends_with(".csv")) << name;
        EXPECT_LE(name.size(), 255u) << name;
    }
    EXPECT_EQ(temporary_name_template("books.csv"), ".books.csv.quillora-tmp-XXXXXX");
    // A long name is cut before a character, never inside one.
    const std::string three_byte_character = "\xE6\x97\xA5";
    std::string long_name;
    while (long_name.size() < 255) {
        long_name += three_byte_character;
    }
    const std::string cut = temporary_name_template(long_name);
    EXPECT_EQ((cut.size() - 1 - 20) % 3, 0u) << cut.size();
}

TEST(TemporaryNames, LookAlikesAreNotTemporaryNames) {
    for (const char* name : {
             "books.csv.quillora-tmp-AbC123",
             ".books.csv.quillora-tmp-AbC12",
             ".books.csv.quillora-tmp-AbC1234",
             ".books.csv.quillora-tmp-AbC-12",
             ".books.csv.quillora-tmp-AbC12\xC3\xA9",
             ".quillora-tmp-AbC123",
             ".books.csv.AbC123",
             ".books.csv.quillora-tmp-AbC123.md",
             "",
         }) {
        EXPECT_FALSE(is_temporary_name(name)) << name;
    }
}

} // namespace
} // namespace quillora
