// The record of the server's own writes stays small: snapshots, which no watcher looks at,
// leave nothing in it, and beyond its capacity the oldest records go first.
#include "store/own_writes.hpp"

#include "data_files.hpp"
#include "store/snapshots.hpp"
#include "temporary_folder.hpp"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace quillora {
namespace {

namespace fs = std::filesystem;

// Gives the device and inode pair of the file, the identity record_placed is given.
own_writes::file_identity identity_of(const fs::path& file) {
    struct stat info;
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return {info.st_dev, info.st_ino};
}

// forget_all first clears any records that earlier tests in this process left behind.
TEST(OwnWrites, SnapshotsLeaveNoRecords) {
    own_writes::forget_all();
    const testing::temporary_folder data;
    testing::write_file(data.path() / "books.csv", "title\r\nDune\r\n");
    for (int i = 0; i < 50; ++i) {
        testing::write_file(data.path() / "logs/books" / ("log-" + std::to_string(i) + ".md"), "#");
    }
    // Two snapshots of the same 51 files; the first snapshot's name locates its copies under
    // backups_folder.
    const std::string first = take_snapshot(data.path());
    take_snapshot(data.path());

    const fs::path copied = backups_folder(data.path()) / first;
    EXPECT_FALSE(own_writes::is_own_placement(copied / "books.csv"));
    EXPECT_FALSE(own_writes::is_own_placement(copied / "logs/books/log-7.md"));
    // No record at all remains after both snapshots copied every file.
    EXPECT_EQ(own_writes::records_held(), 0u);
}

// One real placement and one removal go in first, then record_capacity more of each kind, and then
// one last placement, so the first records are pushed out and the newest are kept.
TEST(OwnWrites, KeepsTheNewestRecordsUpToItsCapacity) {
    own_writes::forget_all();
    const testing::temporary_folder data;
    const fs::path first = data.path() / "first.md";
    const fs::path last = data.path() / "last.md";
    testing::write_file(first, "#");
    testing::write_file(last, "#");
    own_writes::record_placed(first, identity_of(first));
    own_writes::record_removal(data.path() / "removed.md");
    // The identities {0, i} match no real file; they only fill the capacity.
    for (std::size_t i = 0; i < own_writes::record_capacity; ++i) {
        const fs::path each = data.path() / ("file-" + std::to_string(i));
        own_writes::record_placed(each, {0, i});
        own_writes::record_removal(data.path() / ("gone-" + std::to_string(i)));
    }
    own_writes::record_placed(last, identity_of(last));

    EXPECT_FALSE(own_writes::is_own_placement(first));
    EXPECT_TRUE(own_writes::is_own_placement(last));
    // removed.md was recorded before the filler, so it was dropped; gone-9, recorded near the end,
    // is still held.
    EXPECT_FALSE(own_writes::take_own_removal(data.path() / "removed.md"));
    EXPECT_TRUE(own_writes::take_own_removal(data.path() / "gone-9"));
    // The bound allows capacity records for each of the two kinds.
    EXPECT_LE(own_writes::records_held(), 2 * own_writes::record_capacity);
    // Cleared again so the next test starts with no records.
    own_writes::forget_all();
}

} // namespace
} // namespace quillora
