// Entry logs in the store: what a save refuses before it writes.
#include "store/log_store.hpp"

#include "data_files.hpp"
#include "temporary_folder.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

namespace quillora {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// A content one byte over log_size_limit throws before anything is written, and a content of
// exactly the limit is accepted.
TEST(SaveLog, LogThatWouldPassTheReadLimitIsRefusedAndWritesNothing) {
    const testing::temporary_folder scratch;
    const fs::path log = scratch.path() / "logs/books/a.md";
    testing::write_file(log, "before");
    EXPECT_THROW(save_log(scratch.path(), json{{"path", "logs/books/a.md"},
                                               {"content", std::string(log_size_limit + 1, 'a')}}),
                 std::runtime_error);
    // Only a.md remains, still holding "before", so the refused save left neither a changed file
    // nor a temporary file in the folder.
    EXPECT_EQ(testing::snapshot(scratch.path() / "logs/books"),
              (std::map<std::string, std::string>{{"a.md", "before"}}));
    save_log(scratch.path(),
             json{{"path", "logs/books/a.md"}, {"content", std::string(log_size_limit, 'a')}});
    // A log of exactly the limit is written in full.
    EXPECT_EQ(fs::file_size(log), log_size_limit);
}

} // namespace
} // namespace quillora
