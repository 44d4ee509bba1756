// A copy of the data folder taken back, and the old folder of a move taken away, from any
// point a kill may have left them at.
#include "data_files.hpp"
#include "store/folder_copy.hpp"
#include "temporary_folder.hpp"

#include <functional>
#include <gtest/gtest.h>

namespace quillora {
namespace {

namespace fs = std::filesystem;
using testing::snapshot;
using testing::write_file;
using entries = std::map<std::string, std::string>;

// Three files in two levels of folders, used as the journal that is moved or copied.
void write_journal(const fs::path& folder) {
    write_file(folder / "books.csv", "title\r\n");
    write_file(folder / "logs/books/dune.md", "# Dune");
    write_file(folder / "logs/movies/heat.md", "# Heat");
}

// Each scene changes the folder after list_folder ran, or leaves it as a killed earlier removal
// would have, and then checks the result of take_away_folder and everything left in the scratch
// parent.
TEST(FolderRemoval, TakingAwayAMovedFolderLeavesItWholeOrGone) {
    struct scene {
        const char* what;
        std::function<void(const fs::path& folder, const fs::path& aside)> after_listing;
        folder_removal expected;
        entries left; // in the folder's parent
    };
    // When a file that was not in the listing appears, only the listed files go: the folder stays,
    // holding the newcomer alone, and the result is partly_kept.
    const entries unlisted_only{{"old", "<folder>"}, {"old/later.md", "came later"}};
    const scene scenes[] = {
        {"all listed", [](const fs::path&, const fs::path&) {}, folder_removal::removed, {}},
        {"a file came after the listing",
         [](const fs::path& folder, const fs::path&) {
             write_file(folder / "later.md", "came later");
         },
         folder_removal::partly_kept, unlisted_only},
        {"killed once renamed aside, part removed",
         [](const fs::path& folder, const fs::path& aside) {
             // A previous run is imitated here: the folder was renamed to the aside name in the
             // same parent and then partly emptied. take_away_folder, still given the original
             // path, must finish the job.
             fs::rename(folder, aside);
             fs::remove(aside / "books.csv");
             fs::remove(aside / "logs/books/dune.md");
         },
         folder_removal::removed,
         {}},
        {"killed before the last folder went",
         [](const fs::path& folder, const fs::path& aside) {
             fs::rename(folder, aside);
             fs::remove_all(aside / "logs");
             fs::remove(aside / "books.csv");
         },
         folder_removal::removed,
         {}},
        {"killed after it was gone",
         [](const fs::path& folder, const fs::path&) { fs::remove_all(folder); },
         folder_removal::removed,
         {}},
    };
    for (const scene& s : scenes) {
        SCOPED_TRACE(s.what);
        const testing::temporary_folder scratch;
        const fs::path folder = scratch.path() / "old";
        write_journal(folder);
        // The listing is taken before after_listing runs, so whatever a scene adds afterwards is
        // unlisted.
        const folder_listing listing = list_folder(folder);
        s.after_listing(folder, scratch.path() / ".old.quillora-moved");
        EXPECT_EQ(take_away_folder(folder, listing), s.expected);
        EXPECT_EQ(snapshot(scratch.path()), s.left);
    }
}

// "old" is a symbolic link to "real"; take_away_folder answers kept and the snapshot shows that
// neither the link nor the real folder's files changed.
TEST(FolderRemoval, AFolderReachedThroughALinkIsKept) {
    const testing::temporary_folder scratch;
    write_journal(scratch.path() / "real");
    fs::create_symlink("real", scratch.path() / "old");
    const auto before = snapshot(scratch.path());
    EXPECT_EQ(take_away_folder(scratch.path() / "old", list_folder(scratch.path() / "old")),
              folder_removal::kept);
    EXPECT_EQ(snapshot(scratch.path()), before);
}

// Runs once into a new folder and once into a folder holding a file of the user's; in both cases
// the tree must end exactly as it was before the copy began.
TEST(FolderRemoval, TakingBackAPartialCopyRemovesOnlyWhatItWrote) {
    for (const bool target_exists : {false, true}) {
        SCOPED_TRACE(target_exists ? "into a folder of the user's" : "into a new folder");
        const testing::temporary_folder scratch;
        const fs::path from = scratch.path() / "old";
        const fs::path to = scratch.path() / "new/journal";
        write_journal(from);
        if (target_exists) {
            write_file(to / "notes.txt", "the user's");
        }
        const auto before = snapshot(scratch.path());
        const folder_listing listing = list_folder(from);
        // folders_to_make is called before any folder is created, while it can still tell which
        // folders are missing; called after the create_directories lines below, it would find them
        // all present.
        const std::vector<fs::path> made = folders_to_make(to, listing);
        // A copy killed with one file in place and another still under its temporary name.
        fs::create_directories(to / "logs/books");
        fs::create_directories(to / "logs/movies");
        write_file(to / "books.csv", "title\r\n");
        // A file still under its temporary name, holding part of the content, as a copy killed
        // mid-write would leave it.
        write_file(to / "logs/books/.dune.md.quillora-tmp-aZ09bY", "# Du");

        // Afterwards only what the copy wrote is gone: books.csv, the temporary file and the
        // folders in made, while notes.txt and the folder holding it stay.
        take_back_copy(to, listing, made);
        EXPECT_EQ(snapshot(scratch.path()), before);
    }
}

} // namespace
} // namespace quillora
