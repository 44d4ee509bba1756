// The log file: created with its folders, the size rule at start, the same lines on standard
// output, and the records of GLib, GTK and WebKit under the same filter.
#include "log/app_log.hpp"

#include "log/size_rule.hpp"
#include "test_files.hpp"

#include <fstream>
#include <glib.h>
#include <gtest/gtest.h>

namespace quillora::shell {
namespace {

namespace fs = std::filesystem;

using testing::read_text;

// Writes `count` bytes of 'x' in binary mode and replaces any earlier content; the temporary
// stream is closed at the end of the statement, so the file is complete before the next line opens
// it.
void write_bytes(const fs::path& file, std::size_t count) {
    std::ofstream(file, std::ios::binary) << std::string(count, 'x');
}

TEST(AppLog, CreatesMissingFoldersAndWritesToFileAndStandardOutput) {
    const testing::temporary_folder root;
    // Three levels are missing below the temporary root, so the constructor has to create the
    // whole chain of folders and not just the last one.
    const fs::path folder = root.path() / "state" / "deeper" / "com.quillora.mediajournal";
    ::testing::internal::CaptureStdout();
    {
        // The block destroys the log before standard output is collected and the file is read
        // back.
        app_log log(folder);
        EXPECT_EQ(log.file(), folder / "Quillora.log");
        log.info("Python server started with PID: 42");
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string text = read_text(folder / "Quillora.log");
    // Only the tail is compared because each line begins with a time stamp that changes from run
    // to run.
    EXPECT_TRUE(text.ends_with("][app_lib][INFO] Python server started with PID: 42\n")) << text;
    // Equality means standard output got exactly the bytes of the file, stamp included, and
    // nothing else.
    EXPECT_EQ(out, text);
}

TEST(AppLog, SizeRuleKeepsUpToTheLimitAndStartsAnewAbove) {
    const testing::temporary_folder root;
    // 40000 bytes is kept whole; one byte more and the file is started anew, so none of the old
    // bytes remain.
    const struct {
        std::size_t size;
        std::size_t kept;
    } cases[] = {{0, 0}, {40000, 40000}, {40001, 0}};
    for (const auto& [size, kept] : cases) {
        const fs::path file = root.path() / "Quillora.log";
        // Each case rewrites the same file from scratch, so an earlier case leaves nothing behind.
        write_bytes(file, size);
        {
            app_log log(root.path());
            log.info("after start");
        }
        const std::string text = read_text(file);
        // The stamp is 12 characters for the date plus 10 for the time, 22 in all. With 40000
        // bytes kept, the new record's target starts at 40022. With 40001 bytes the file was
        // emptied, so it starts at 22.
        const std::size_t stamp = std::string("[YYYY-MM-DD][HH:MM:SS]").size();
        EXPECT_EQ(text.find("[app_lib][INFO] after start\n"), kept + stamp) << size;
        // When the file was emptied, `kept` is 0 and this compares two empty strings, so only the
        // check above separates that case.
        EXPECT_EQ(text.substr(0, kept), std::string(kept, 'x')) << size;
    }
    // Applied once at start: a file that grows past the limit during the run is kept.
    const fs::path grown = root.path() / "grown.log";
    write_bytes(grown, 50000);
    // The limit of 60000 is above the file's 50000 bytes, so the file must still be there
    // afterwards.
    EXPECT_NO_THROW(apply_size_rule(grown, 60000));
    EXPECT_TRUE(fs::exists(grown));
    // With a single argument the default limit applies, and a file that does not exist must not
    // throw.
    EXPECT_NO_THROW(apply_size_rule(root.path() / "missing.log"));
}

TEST(AppLog, FailsNamingTheFolderThatCantBeCreated) {
    const testing::temporary_folder root;
    // A regular file stands where a folder is needed, so creating the log folder below it fails.
    write_bytes(root.path() / "file", 1);
    try {
        app_log log(root.path() / "file" / "logs");
        FAIL() << "a log folder below a file was accepted";
    } catch (const std::runtime_error& error) {
        // The path converts to a string for `find`, so the message must contain the full path of
        // the folder that could not be made.
        EXPECT_NE(std::string(error.what()).find(root.path() / "file" / "logs"), std::string::npos)
            << error.what();
    }
}

TEST(AppLog, GlibRecordsPassTheSameFilterUnderTheirDomain) {
    const testing::temporary_folder root;
    ::testing::internal::CaptureStdout();
    {
        app_log log(root.path());
        // Sends GLib's log records through this log and its INFO filter; without it the g_log
        // calls below would not reach the file.
        log.capture_glib_records();
        g_log("Gtk", G_LOG_LEVEL_WARNING, "%s", "a warning");
        // The checks below expect G_LOG_LEVEL_MESSAGE to appear as INFO and G_LOG_LEVEL_WARNING as
        // WARN.
        g_log("WebKit", G_LOG_LEVEL_MESSAGE, "%s", "a message");
        // A debug record is below INFO, so it must not reach the file.
        g_log("GLib", G_LOG_LEVEL_DEBUG, "%s", "a debug record");
    }
    ::testing::internal::GetCapturedStdout();
    // The captured standard output is thrown away; only the file is checked.
    const std::string text = read_text(root.path() / "Quillora.log");
    EXPECT_NE(text.find("[Gtk][WARN] a warning\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[WebKit][INFO] a message\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("a debug record"), std::string::npos) << text;
}

} // namespace
} // namespace quillora::shell
