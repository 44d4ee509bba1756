// The names a sync tool gives its conflict copies, and the file each is a version of.
#include "store/conflict_copies.hpp"

#include <gtest/gtest.h>

namespace quillora {
namespace {

TEST(ConflictCopies, NameGivesTheOriginalOnlyInTheSyncToolsForm) {
    const struct {
        const char* name;
        std::optional<std::string> original;
    } cases[] = {
        {"books.sync-conflict-20261217-101500-ABCDEFG.csv", "books.csv"},
        {"dune.sync-conflict-20261217-101500-7Q2XZ9K.md", "dune.md"},
        {"a.b.sync-conflict-20261217-101500-ABCDEFG.md", "a.b.md"},
        {"notes.sync-conflict-20261217-101500-ABCDEFG", "notes"},
        {".sync-conflict-20261217-101500-ABCDEFG.env", ".env"},
        {"books.csv", std::nullopt},
        {"books.sync-conflict-2026121-101500-ABCDEFG.csv", std::nullopt},   // a short date
        {"books.sync-conflict-20261217-1015000-ABCDEFG.csv", std::nullopt}, // a long time
        {"books.sync-conflict-20261217-101500-abcdefg.csv", std::nullopt},  // lower case
        {"books.sync-conflict-20261217-101500-ABCDEF.csv", std::nullopt},   // a short device
        {"books.sync-conflict-20261217-101500-ABCDEFGH.csv", std::nullopt}, // a long device
        {"a.sync-conflict-20261217-101500-ABCDEFG.tar.gz", std::nullopt},   // not the last dot
        {"books.sync-conflict-20261217-101500-ABCDEFG.", "books."},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(conflict_original_name(each.name), each.original) << each.name;
        EXPECT_EQ(is_conflict_copy_name(each.name), each.original.has_value()) << each.name;
    }
}

} // namespace
} // namespace quillora
