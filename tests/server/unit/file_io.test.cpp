// Whole-file reads: only regular files, and only up to the caller's size limit.
#include "store/file_io.hpp"

#include "data_files.hpp"
#include "temporary_folder.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>

namespace quillora {
namespace {

namespace fs = std::filesystem;

// The expected failure texts below spell out "16 bytes", so those strings must change together
// with this value.
constexpr std::size_t limit = 16;

// An empty file, one with an embedded NUL byte and one of exactly the limit are each returned
// whole, and a symbolic link to a regular file is followed.
TEST(ReadWholeFile, ReadsRegularFilesUpToTheLimit) {
    const testing::temporary_folder scratch;
    const fs::path file = scratch.path() / "file";
    for (const std::string& bytes :
         {std::string(), std::string("a\0b", 3), std::string(limit, 'x')}) {
        // The same path is rewritten in each round, so the link made below points to the last
        // content, sixteen x's.
        testing::write_file(file, bytes);
        EXPECT_EQ(read_whole_file(file, limit), bytes);
    }
    fs::create_symlink(file, scratch.path() / "link");
    EXPECT_EQ(read_whole_file(scratch.path() / "link", limit), std::string(limit, 'x'));
}

// Each case makes an object at its own path and expects a runtime_error whose message holds the
// path followed by the given suffix; the /dev/zero link refers to a device, and the dangling link
// gives the system's error text.
TEST(ReadWholeFile, RefusesWhatIsNoRegularFileOrTooLargeNamingThePath) {
    const testing::temporary_folder scratch;
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::string failure;
    } cases[] = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         ": not a regular file"},
        {"zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         ": not a regular file"},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, ": not a regular file"},
        {"over", [](const fs::path& p) { testing::write_file(p, std::string(limit + 1, 'x')); },
         ": larger than 16 bytes"},
        // A file of the system's that reports no size but holds more than the limit.
        {"status", [](const fs::path& p) { fs::create_symlink("/proc/self/status", p); },
         ": larger than 16 bytes"},
        {"dangling", [](const fs::path& p) { fs::create_symlink("missing", p); },
         ": No such file or directory"},
    };
    for (const auto& c : cases) {
        const fs::path file = scratch.path() / c.name;
        c.make(file);
        try {
            read_whole_file(file, limit);
            // Reaching this line means no exception was thrown, which fails the case.
            ADD_FAILURE() << c.name << " was read";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(file.string() + c.failure), std::string::npos)
                << error.what();
        }
    }
}

} // namespace
} // namespace quillora
