// Choosing the data directory: home expansion, normal form and the bootstrap file.
#include "paths/data_dir.hpp"

#include "data_files.hpp"
#include "temporary_folder.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace quillora {
namespace {

namespace fs = std::filesystem;

// Sets HOME for one test and puts the old value back.
class home_override {
public:
    // When HOME is set its value is kept in old_, so the destructor can tell a variable that was
    // set from one that was absent; setenv is then called with overwrite 1 to replace any value
    // already there.
    explicit home_override(const char* home) {
        if (const char* old = std::getenv("HOME")) {
            old_ = old;
        }
        ::setenv("HOME", home, 1);
    }
    // Copying is deleted so that exactly one destructor puts HOME back; a copy would restore it a
    // second time, possibly after another override had started.
    home_override(const home_override&) = delete;
    home_override& operator=(const home_override&) = delete;
    // If HOME was absent before the test it is unset again rather than set to an empty string, so
    // later tests see the same environment as before.
    ~home_override() {
        if (old_) {
            ::setenv("HOME", old_->c_str(), 1);
        } else {
            ::unsetenv("HOME");
        }
    }

private:
    // Empty means HOME did not exist when the override began.
    std::optional<std::string> old_;
};

// Looks the user up in the password database and returns that user's home directory, or an empty
// string when getpwnam finds no entry.
std::string home_of(const char* user) {
    const passwd* entry = ::getpwnam(user);
    return entry == nullptr ? "" : entry->pw_dir;
}

// Only a tilde at the very start is expanded: "~" alone takes HOME, here /home/reader, "~root"
// takes root's entry from the password database, and an unknown user name leaves the path exactly
// as written; a tilde after a slash or in a relative segment stays literal.
TEST(DataDir, ExpandsOnlyALeadingTilde) {
    const home_override home("/home/reader");
    // Root's home is read from the system, so the expected values match whatever this machine
    // lists; the assert stops the test if root has no entry.
    const std::string root_home = home_of("root");
    ASSERT_FALSE(root_home.empty());
    const struct {
        std::string path;
        std::string expanded;
    } cases[] = {
        {"~", "/home/reader"},
        {"~/", "/home/reader/"},
        {"~/journal/data", "/home/reader/journal/data"},
        {"~root", root_home},
        {"~root/journal", root_home + "/journal"},
        {"~no-such-user-quillora/journal", "~no-such-user-quillora/journal"},
        {"/data/~/x", "/data/~/x"},
        {"rel/~", "rel/~"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(expand_home(c.path), c.expanded) << c.path;
    }
}

// For example "/a//b///c/" becomes "/a/b/c"; "." and "./" both become ".", every root spelling
// becomes "/", and ".." segments stay in place uncollapsed, as does "~", which is not expanded
// here.
TEST(DataDir, NormalFormDropsRepeatedSlashesAndDotSegmentsButKeepsDotDot) {
    const struct {
        std::string path;
        std::string normal;
    } cases[] = {
        {"/a//b///c/", "/a/b/c"},
        {"a/./b/.", "a/b"},
        {"./a", "a"},
        {".", "."},
        {"./", "."},
        {"/", "/"},
        {"//", "/"},
        {"/./", "/"},
        {"a/../b", "a/../b"},
        {"../x/", "../x"},
        {"/..", "/.."},
        {"~/x", "~/x"},
        {"a/.b/..c", "a/.b/..c"},
        {"with space/ x", "with space/ x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normal_form(c.path), c.normal) << c.path;
    }
}

// A missing file and a file holding only blanks, tabs, CR and LF both give nullopt; otherwise the
// outer whitespace is trimmed and inner spaces are kept, as in "  ~/My Journal \r\n" giving "~/My
// Journal".
TEST(DataDir, SavedPathIsTheTrimmedBootstrapFile) {
    const testing::temporary_folder scratch;
    const fs::path file = scratch.path() / "config";
    EXPECT_EQ(get_saved_data_path(file), std::nullopt); // missing
    const struct {
        std::string content;
        std::optional<std::string> saved;
    } cases[] = {
        {"", std::nullopt},
        {" \t\r\n \n", std::nullopt},
        {"/srv/journal", "/srv/journal"},
        {"  ~/My Journal \r\n", "~/My Journal"},
        {"\n/a b/c\t\n", "/a b/c"},
    };
    for (const auto& c : cases) {
        testing::write_file(file, c.content);
        EXPECT_EQ(get_saved_data_path(file), c.saved) << c.content;
    }
}

// A folder, a FIFO and a file one byte over bootstrap_size_limit must each throw a runtime_error
// whose message contains the path, instead of being reported as nullopt.
TEST(DataDir, BootstrapFileThatCantBeReadIsAFailureNotAnAbsentPath) {
    const testing::temporary_folder scratch;
    const fs::path folder = scratch.path() / "folder";
    fs::create_directory(folder);
    const fs::path fifo = scratch.path() / "fifo";
    // The FIFO case would test nothing if mkfifo failed, so the assert ends the test there.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path oversized = scratch.path() / "oversized";
    testing::write_file(oversized, "/srv/journal");
    // resize_file pads the file with zero bytes, leaving it exactly one byte over the limit.
    fs::resize_file(oversized, bootstrap_size_limit + 1);
    for (const fs::path& file : {folder, fifo, oversized}) {
        try {
            get_saved_data_path(file);
            ADD_FAILURE() << file << " was read";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos)
                << error.what();
        }
    }
}

// The command line wins over the saved path, an empty command line counts as absent, and the
// fallback is used only when both are missing.
TEST(DataDir, CommandLineThenSavedPathThenDefault) {
    const home_override home("/home/reader");
    const fs::path fallback = "/opt/quillora//quillora_data/";
    EXPECT_EQ(choose_data_dir("~/from//line/", "/saved", fallback), "/home/reader/from/line");
    EXPECT_EQ(choose_data_dir("", "~/saved/./x", fallback), "/home/reader/saved/x");
    // A relative path is taken from the home folder, never from the working folder (the page
    // folder the server serves).
    EXPECT_EQ(choose_data_dir(std::nullopt, "rel//x/", fallback), "/home/reader/rel/x");
    // "./line" is joined to HOME and then normalized, so the "." segment disappears and the result
    // is "/home/reader/line".
    EXPECT_EQ(choose_data_dir("./line", "/saved", fallback), "/home/reader/line");
    // The fallback is normalized too: its doubled slash and trailing slash are dropped.
    EXPECT_EQ(choose_data_dir(std::nullopt, std::nullopt, fallback), "/opt/quillora/quillora_data");
    EXPECT_EQ(choose_data_dir("", std::nullopt, fallback), "/opt/quillora/quillora_data");
}

} // namespace
} // namespace quillora
