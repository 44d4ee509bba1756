/*
 * Counts a folder's journal contents without writing anything. Table rows come from load_csv,
 * markdown logs and cover files come from bounded walks, and plain existence checks cover the
 * settings file and the journal parts.
 */
#include "store/journal_inventory.hpp"

#include "store/folder_walk.hpp"
#include "store/followed_folder.hpp"
#include "store/table_store.hpp"

#include <stdexcept>

namespace quillora {

namespace fs = std::filesystem;

namespace {

// Regular files below `folder` whose name ends in `ending`.
std::size_t count_files_below(const fs::path& folder, std::string_view ending) {
    std::size_t count = 0;
    // The boolean adds one or zero; an empty ending matches every regular file, which is how
    // covers counts all of them.
    walk_folder(folder, [&count, ending](const fs::directory_entry& entry) {
        std::error_code ignored;
        count +=
            entry.is_regular_file(ignored) && entry.path().filename().string().ends_with(ending);
    });
    return count;
}

bool is_there(const fs::path& path) {
    std::error_code ec;
    const bool there = fs::exists(path, ec);
    if (ec) {
        throw std::runtime_error("cannot check " + path.string() + ": " + ec.message());
    }
    return there;
}

} // namespace

journal_inventory take_inventory(const fs::path& folder) {
    journal_inventory inventory;
    inventory.exists = is_there(folder);
    if (!inventory.exists) {
        return inventory;
    }
    inventory.books = load_csv(folder / books_table.file_name).row_count();
    inventory.movies = load_csv(folder / movies_table.file_name).row_count();
    // logs is counted only when followed_folder accepts it, so a link into or above the folder
    // adds nothing.
    inventory.logs =
        followed_folder(folder, "logs") ? count_files_below(folder / "logs", ".md") : 0;
    inventory.covers = count_files_below(folder / "covers", "");
    inventory.settings = is_there(folder / ".env");
    // fs::exists follows links, so a logs link that leads to an existing folder counts even when
    // it is refused above.
    inventory.journal = is_there(folder / books_table.file_name) ||
                        is_there(folder / movies_table.file_name) || is_there(folder / "logs");
    return inventory;
}

} // namespace quillora
