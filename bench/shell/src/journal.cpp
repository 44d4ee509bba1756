/*
 * Writes the large journal from a fixed-seed generator and prepares each run's HOME. One sequence
 * object is drawn from for every book row, then every film row, so the films depend on every draw
 * made for the books. Adding, removing or reordering a draw changes every byte after it. Each row
 * draws its title, creator, year, rating and date, then two prose passages for its log.
 * prepare_home copies that template into a data folder and names the folder in the config file.
 */
#include "journal.hpp"

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

namespace quillora::bench {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 24> words{
    "river",  "quiet",  "letter", "garden",  "winter", "stranger", "light",  "house",
    "memory", "salt",   "voyage", "orchard", "night",  "harbour",  "silver", "mirror",
    "story",  "summer", "tide",   "window",  "paper",  "evening",  "field",  "glass"};
constexpr std::array<std::string_view, 8> authors{
    "Ana Lucía Ortega", "Tomás Varga",  "Ingrid Solberg", "Kenji Mori",
    "Chloé Martin",     "Amos Adeyemi", "Ruth Calloway",  "Mirela Popescu"};
constexpr std::array<std::string_view, 6> directors{"Agnès Varda",    "Satyajit Ray",
                                                    "Céline Sciamma", "Akira Kurosawa",
                                                    "Lynne Ramsay",   "Wong Kar-wai"};

// A linear congruential generator: the same journal on every machine.
class sequence {
public:
    // The multiply and add wrap modulo 2^32 through unsigned overflow. The shift drops the low 8
    // bits, whose period is short in such a generator. The result lies in [0, modulo), and modulo
    // must not be zero.
    std::uint32_t next(std::uint32_t modulo) {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) % modulo;
    }

private:
    std::uint32_t state_ = 7;
};

std::string title_of(sequence& random, int index) {
    std::string title;
    // Two or three capitalised words.
    for (std::uint32_t count = 2 + random.next(2); count > 0; --count) {
        std::string word(words[random.next(words.size())]);
        // Uppercases by ASCII offset; every entry in `words` starts with a lowercase letter.
        word[0] = static_cast<char>(word[0] - 'a' + 'A');
        title += word + " ";
    }
    // The index suffix makes titles differ even when the words repeat; for index 12 the title ends
    // "… 12" after a space.
    return title + std::to_string(index);
}

std::string prose(sequence& random, std::uint32_t least, std::uint32_t spread) {
    std::string text;
    const std::uint32_t count = least + random.next(spread);
    for (std::uint32_t i = 0; i < count; ++i) {
        text += words[random.next(words.size())];
        // A full stop follows every twelfth word and the last one; for a count of 25, stops follow
        // words 12, 24 and 25.
        text += (i + 1) % 12 == 0 || i + 1 == count ? ". " : " ";
    }
    return text;
}

std::string date_of(sequence& random) {
    const int year = 2016 + static_cast<int>(random.next(10));
    const int month = 1 + static_cast<int>(random.next(12));
    // Days stop at 28, so every month gives a valid date; with the year range of 2016–2025, the
    // text is always ten characters plus the NUL.
    const int day = 1 + static_cast<int>(random.next(28));
    char text[11];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

// `creators` points at `creator_count` names, and `scale` is the highest rating, used both to draw
// it and in the "N/scale" line.
struct kind_layout {
    std::string_view table, header, folder, date_label, id_prefix;
    const std::string_view* creators;
    std::size_t creator_count;
    int scale;
};

// One table and its logs, in the layout the page writes (composeLog's lines, LF line ends).
void write_kind(const fs::path& folder, const kind_layout& kind, int count, sequence& random) {
    const fs::path logs = folder / "logs" / kind.folder;
    fs::create_directories(logs);
    std::ofstream table(folder / kind.table, std::ios::binary);
    // The table uses CRLF line ends, unlike the LF logs.
    table << kind.header << "\r\n";
    for (int index = 0; index < count; ++index) {
        const std::string title = title_of(random, index);
        const std::string creator(kind.creators[random.next(kind.creator_count)]);
        const int year = 1900 + static_cast<int>(random.next(125));
        const int rating = 1 + static_cast<int>(random.next(kind.scale));
        const std::string date = date_of(random);
        // Rows 0, 3, 6, … carry "Friend"; the others leave the field empty.
        const std::string recommended = index % 3 == 0 ? "Friend" : "";
        const std::string log = "logs/" + std::string(kind.folder) + "/" +
                                std::string(kind.id_prefix) + std::to_string(index) + ".md";
        table << title << ',' << creator << ',' << year << ',' << rating << ',' << date << ','
              << recommended << ',' << kind.id_prefix << index << ',' << log << "\r\n";
        // The same relative path goes in the summary_path column; the temporary stream is flushed
        // and closed at the end of the statement.
        std::ofstream(folder / log, std::ios::binary)
            << "# " << title << " – " << creator << "\n- " << kind.date_label << ": " << date
            << "\n- Rating: " << rating << "/" << kind.scale << "\n\n## Notes\n"
            << prose(random, 40, 60) << "\n\n## Reaction\n"
            << prose(random, 30, 30);
    }
}

} // namespace

void write_large_journal(const fs::path& folder) {
    sequence random;
    write_kind(folder,
               {"books.csv",
                "title,author,year,my_rating,date_finished,recommended_by,id,summary_path", "books",
                "Finished", "book", authors.data(), authors.size(), 5},
               large_journal_books, random);
    write_kind(folder,
               {"movies.csv",
                "title,director,year,my_rating,date_watched,recommended_by,id,summary_path",
                "movies", "Watched", "film", directors.data(), directors.size(), 10},
               large_journal_films, random);
    std::ofstream(folder / ".env") << "USER_NAME=Bench\n";
}

fs::path prepare_home(const fs::path& root, journal kind, const fs::path& large_journal_template) {
    const fs::path home = root / "home";
    const fs::path data = root / "data";
    if (kind == journal::large) {
        fs::copy(large_journal_template, data, fs::copy_options::recursive);
    } else {
        fs::create_directories(data);
    }
    // Named in the bootstrap file, so no run touches the folder beside the page folder.
    const fs::path support = home / ".config" / "com.quillora.mediajournal";
    fs::create_directories(support);
    // The data path is written without a trailing newline.
    std::ofstream(support / "config") << data.string();
    return home;
}

} // namespace quillora::bench
