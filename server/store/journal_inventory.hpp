// What a folder holds of a journal, counted without changing anything: for the choice of a
// new data folder and for the list of snapshots.
#pragma once

#include <cstddef>
#include <filesystem>

namespace quillora {

struct journal_inventory {
    bool exists = false;    // the folder is there
    std::size_t books = 0;  // rows of books.csv
    std::size_t movies = 0; // rows of movies.csv
    std::size_t logs = 0;   // `.md` files below logs/
    std::size_t covers = 0; // files below covers/
    bool settings = false;  // .env
    bool journal = false;   // books.csv, movies.csv or logs/
};

// Counts what `folder` holds; a folder that is not there holds nothing. Throws
// std::runtime_error naming the file or folder that can't be read.
journal_inventory take_inventory(const std::filesystem::path& folder);

} // namespace quillora
