// The whole journal as one zip archive, for the user to keep or take elsewhere.
#pragma once

#include <filesystem>
#include <string>

namespace quillora {

// A zip of books.csv, movies.csv, every file below logs/ and covers/ and, when
// `include_settings`, .env (it holds the API keys), each under its path from the data
// directory with forward slashes. Never snapshots, temporary files or anything else. Files
// are read as the journal's readers read them: a link that leads out of its folder is left
// out. Covers are stored as they are (images are compressed already), the rest deflated.
// Throws std::runtime_error naming the file or folder that failed.
std::string journal_zip(const std::filesystem::path& data_dir, bool include_settings);

} // namespace quillora
