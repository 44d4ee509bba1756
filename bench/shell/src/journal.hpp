// The homes a run starts in: a new user's, and one whose journal holds thousands of entries.
#pragma once

#include <filesystem>

namespace quillora::bench {

enum class journal { none, large };

inline constexpr int large_journal_books = 5000;
inline constexpr int large_journal_films = 2000;

// Writes, once per process, the large journal's data folder under `folder`: books.csv and
// movies.csv as the page writes them, and every entry's log of about a hundred words. The
// rows and words come from a fixed seed, so every run reads the same bytes.
void write_large_journal(const std::filesystem::path& folder);

// A fresh HOME under `root` whose bootstrap file names a data folder of its own: for
// `journal::none` an empty one without a user (a new user: the page opens on onboarding), for
// `journal::large` a copy of `large_journal_template` (the page opens on the journal).
std::filesystem::path prepare_home(const std::filesystem::path& root, journal kind,
                                   const std::filesystem::path& large_journal_template);

} // namespace quillora::bench
