/*
 * Builds a request router over a scratch folder: the constructor points the home folders inside
 * it, writes the page folder and one file beside it, then lays out the journal. reset_data can run
 * again before each input and rewrites the data folder from scratch.
 */
#include "scratch_router.hpp"

#include "data_files.hpp"

#include <cstdlib>

namespace quillora::fuzz {

namespace fs = std::filesystem;
using testing::write_file;

// Members are built in declaration order, so relay_, covers_ and sync_ exist before router_ takes
// them.
scratch_router::scratch_router()
    : relay_(io_.get_executor(), relay_settings{}), covers_(io_.get_executor(), relay_settings{}),
      sync_(io_.get_executor()), router_(state_, relay_, covers_, sync_) {
    // A final argument of 1 makes setenv replace any values already set.
    const fs::path home = root() / "home";
    fs::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);

    state_.port = scratch_port;
    state_.web_root = root() / "page";
    write_file(state_.web_root / "index.html", "<!doctype html><title>Quillora</title>\n");
    write_file(state_.web_root / "quillora.css", "body { margin: 0; }\n");
    write_file(state_.web_root / "fonts/dm-sans.woff2", std::string(64, '\0'));
    // The space in this name needs escaping in a request target.
    write_file(state_.web_root / "notes/two words.txt", "a file whose name needs escaping\n");
    // Sits beside the page folder, not inside it.
    write_file(root() / "outside.txt", std::string(outside_text));
    reset_data();
}

void scratch_router::reset_data() {
    state_.use_data_dir(root() / "data");
    // Removing the whole folder first also drops any files an earlier input added.
    fs::remove_all(state_.data_dir);
    // The second record quotes a comma and doubled quotes and leaves fields empty; every record
    // ends in CR LF.
    write_file(state_.data_dir / "books.csv",
               "title,author,year,my_rating,date_finished,recommended_by,id,summary_path\r\n"
               "Dune,Frank Herbert,1965,5,2024-01-02,,1,logs/books/dune.md\r\n"
               "\"Gödel, Escher, Bach\",Douglas Hofstadter,1979,4,,\"Ana \"\"the reader\"\"\","
               "2,\r\n");
    write_file(state_.data_dir / "movies.csv",
               "title,director,year,my_rating,date_watched,recommended_by,id,summary_path\r\n"
               "Stalker,Andrei Tarkovsky,1979,5,2023-11-30,Ben,1,logs/movies/stalker.md\r\n");
    write_file(state_.data_dir / "logs/books/dune.md", "# Dune\n\nThe spice must flow.\n");
    // CR LF line ends here, LF in the Dune log, so both kinds are present.
    write_file(state_.data_dir / "logs/movies/stalker.md", "# Stalker\r\n\r\nThe Zone.\r\n");
    write_file(state_.data_dir / ".env", "USER_NAME=Ana\nAI_PROVIDER=gemini\n");
}

} // namespace quillora::fuzz
