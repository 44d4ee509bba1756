// How far the walks through the journal's folders (logs/ above all) and the watch of them
// go: folders nested or gathered by the thousand, by mistake or on purpose, cost bounded time
// and memory, and what is left out is said rather than dropped without a word.
#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace quillora {

struct folder_bounds {
    std::size_t deepest;      // levels of folders below the walked folder
    std::size_t most_folders; // folders entered in one walk, the walked one aside
};

// The journal itself needs two levels (logs/books/); these leave room for any order a person
// keeps by hand.
inline constexpr folder_bounds log_folder_bounds{32, 10'000};

// The same depth for a walk that must see the whole data folder: a snapshot holds its logs
// two levels down (backups/<snapshot>/logs/), and their number is not bounded.
inline constexpr folder_bounds data_folder_bounds{log_folder_bounds.deepest + 3,
                                                  std::numeric_limits<std::size_t>::max()};

// Decides, folder by folder, whether a walk goes into a folder it met, counting those it
// turns away.
class bounded_descent {
public:
    // For a walk that starts `first_level` levels below the folder the bounds count from,
    // having entered `entered` folders there already.
    explicit bounded_descent(folder_bounds bounds, std::size_t entered = 0,
                             std::size_t first_level = 0)
        : bounds_(bounds), entered_(entered), first_level_(first_level) {}

    // Whether to go into a folder `level` levels below the walked one (1: directly in it).
    bool enter(std::size_t level);
    // Keeps `walk` (which follows no links) out of the folder it stands on when that lies
    // beyond the bounds.
    void keep_within(std::filesystem::recursive_directory_iterator& walk);
    bool left_out() const { return too_deep_ + too_many_ > 0; }
    // One line saying what was left out below `folder`, ending in `what` ("not listed").
    std::string left_out_text(const std::filesystem::path& folder, std::string_view what) const;

private:
    folder_bounds bounds_;
    std::size_t entered_;
    std::size_t first_level_;
    std::size_t too_deep_ = 0;
    std::size_t too_many_ = 0;
};

} // namespace quillora
