#include "fixtures.hpp"

#include "store/csv.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace bench {

namespace fs = std::filesystem;

namespace {

// Real titles, some needing CSV quotes (commas, quotes) and some with non-ASCII letters,
// so the server's quoting and escaping paths do their usual share of the work.
constexpr std::array<std::string_view, 40> known_titles{
    "Middlemarch",
    "The Remains of the Day",
    "Cien años de soledad",
    "Surely You're Joking, Mr. Feynman!",
    "Le Petit Prince",
    "Thinking, Fast and Slow",
    "The Left Hand of Darkness",
    "Der Zauberberg",
    "Beloved",
    "Never Let Me Go",
    "The \"Grapes\" of Wrath",
    "Stoner",
    "A Gentleman in Moscow",
    "Piranesi",
    "The Name of the Rose",
    "Norwegian Wood",
    "Invisible Cities",
    "Gödel, Escher, Bach",
    "The Master and Margarita",
    "Things Fall Apart",
    "Pachinko",
    "The Overstory",
    "Kafka on the Shore",
    "Station Eleven",
    "Cat's Cradle",
    "The Dispossessed",
    "Americanah",
    "La Peste",
    "Wolf Hall",
    "The Road",
    "Educated",
    "Sapiens: A Brief History of Humankind",
    "Snow Country",
    "The Bell Jar",
    "Dune",
    "Les Misérables",
    "Klara and the Sun",
    "The Hobbit",
    "Austerlitz",
    "Circe",
};

constexpr std::array<std::string_view, 24> title_words{
    "Silent", "Harbor",  "Winter", "Garden",  "Letters", "River",  "Night",   "Orchard",
    "Glass",  "Island",  "Summer", "Kingdom", "Salt",    "Bridge", "Lantern", "Mountain",
    "Paper",  "Weather", "Stone",  "House",   "Ashes",   "Tide",   "Songs",   "Distance",
};

constexpr std::array<std::string_view, 24> first_names{
    "Toni",   "Kazuo", "Gabriel", "Ursula", "Haruki", "Zadie",  "Orhan",  "Chimamanda",
    "Jhumpa", "Italo", "Hilary",  "Sally",  "Olga",   "Colson", "Søren",  "Günter",
    "José",   "Elena", "Annie",   "Ocean",  "Yōko",   "Jesmyn", "Claire", "Mohsin",
};

constexpr std::array<std::string_view, 24> last_names{
    "Morrison",  "Ishiguro",  "García Márquez", "Le Guin", "Murakami", "Smith",
    "Pamuk",     "Adichie",   "Lahiri",         "Calvino", "Mantel",   "Rooney",
    "Tokarczuk", "Whitehead", "Kierkegaard",    "Grass",   "Saramago", "Ferrante",
    "Ernaux",    "Vuong",     "Ogawa",          "Ward",    "Keegan",   "Hamid",
};

constexpr std::array<std::string_view, 10> friends{
    "Mum", "Ana", "book club", "Lukas", "Priya", "Tomás", "a podcast", "Jo", "Noor", "Ines",
};

constexpr std::array<std::string_view, 32> reaction_words{
    "quiet",     "patient",   "the",   "memory", "of",      "a",    "house",   "that",
    "slowly",    "reveals",   "grief", "and",    "humour",  "in",   "equal",   "measure",
    "sentences", "linger",    "long",  "after",  "chapter", "ends", "— which", "I loved",
    "café",      "structure", "felt",  "uneven", "towards", "its",  "ending",  "though",
};

std::string slug(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && std::isalnum(byte)) {
            out += static_cast<char>(std::tolower(byte));
        } else if (!out.empty() && out.back() != '_') {
            out += '_';
        }
    }
    while (!out.empty() && out.back() == '_') {
        out.pop_back();
    }
    return out;
}

template <class Array> std::string_view pick(const Array& items, std::mt19937& random) {
    return items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random)];
}

bool chance(std::mt19937& random, double probability) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(random) < probability;
}

std::string make_title(std::mt19937& random) {
    if (chance(random, 0.4)) {
        return std::string(pick(known_titles, random));
    }
    std::string title = chance(random, 0.5) ? "The " : "";
    title.append(pick(title_words, random));
    if (chance(random, 0.6)) {
        title.append(" of ").append(pick(title_words, random));
    }
    return title;
}

book_row make_row(std::mt19937& random, std::uint64_t id) {
    book_row row;
    row.title = make_title(random);
    row.author =
        std::string(pick(first_names, random)) + " " + std::string(pick(last_names, random));
    row.year = std::to_string(std::uniform_int_distribution<int>(1850, 2024)(random));
    row.my_rating = std::to_string(std::uniform_int_distribution<int>(1, 5)(random));
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d",
                  std::uniform_int_distribution<int>(2012, 2025)(random),
                  std::uniform_int_distribution<int>(1, 12)(random),
                  std::uniform_int_distribution<int>(1, 28)(random));
    row.date_finished = date;
    if (chance(random, 0.2)) {
        row.recommended_by = pick(friends, random);
    }
    row.id = std::to_string(id);
    // Most entries were imported or written before logs existed; some have one.
    if (chance(random, 0.12)) {
        row.summary_path = "logs/books/" + slug(row.title) + "_" + row.id + ".md";
    }
    return row;
}

void append_json_string(std::string& out, std::string_view value) {
    out += '"';
    for (const char c : value) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c; // fixture text has no control characters; UTF-8 passes as it is
    }
    out += '"';
}

// `length` characters of `alphabet`.
std::string random_text(std::mt19937& random, std::string_view alphabet, std::size_t length) {
    std::uniform_int_distribution<std::size_t> index(0, alphabet.size() - 1);
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += alphabet[index(random)];
    }
    return text;
}

} // namespace

std::vector<book_row> make_books(std::size_t count, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<book_row> rows;
    rows.reserve(count);
    // Millisecond timestamps as ids, newest first, as the journal prepends new entries.
    std::uint64_t id = 1'735'000'000'000;
    for (std::size_t i = 0; i < count; ++i) {
        rows.push_back(make_row(random, id));
        id -= std::uniform_int_distribution<std::uint64_t>(60'000, 90'000'000)(random);
    }
    return rows;
}

book_row make_new_book(std::uint64_t serial) {
    std::mt19937 random(static_cast<std::uint32_t>(serial));
    book_row row = make_row(random, 1'800'000'000'000 + serial);
    return row;
}

std::string books_csv(const std::vector<book_row>& rows) {
    std::string out =
        "title,author,year,my_rating,date_finished,recommended_by,id,summary_path\r\n";
    for (const book_row& row : rows) {
        for (const std::string* value :
             {&row.title, &row.author, &row.year, &row.my_rating, &row.date_finished,
              &row.recommended_by, &row.id, &row.summary_path}) {
            if (value != &row.title) {
                out += ',';
            }
            quillora::append_csv_value(out, *value);
        }
        out += "\r\n";
    }
    return out;
}

std::string book_json(const book_row& row) {
    const std::pair<std::string_view, const std::string*> members[] = {
        {"title", &row.title},
        {"author", &row.author},
        {"year", &row.year},
        {"my_rating", &row.my_rating},
        {"date_finished", &row.date_finished},
        {"recommended_by", &row.recommended_by},
        {"id", &row.id},
        {"summary_path", &row.summary_path},
    };
    std::string out = "{";
    for (const auto& [name, value] : members) {
        if (out.size() > 1) {
            out += ", ";
        }
        append_json_string(out, name);
        out += ": ";
        append_json_string(out, *value);
    }
    out += '}';
    return out;
}

std::string log_markdown(const book_row& row, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string text = "# " + row.title + "\n\n**Author:** " + row.author + "  \n**Year:** " +
                       row.year + "  \n**My rating:** " + row.my_rating + "/5  \n**Finished:** " +
                       row.date_finished + "\n\n## Reaction\n\n";
    const std::size_t length = std::uniform_int_distribution<std::size_t>(850, 1150)(random);
    bool sentence_start = true;
    while (text.size() < length) {
        std::string word(pick(reaction_words, random));
        if (sentence_start) {
            word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
        }
        text += word;
        sentence_start = chance(random, 0.1);
        if (sentence_start) {
            text += chance(random, 0.25) ? ".\n\n" : ". ";
        } else {
            text += ' ';
        }
    }
    text.back() = '.';
    text += '\n';
    return text;
}

settings_list make_settings(std::uint32_t seed) {
    std::mt19937 random(seed);
    constexpr std::string_view hex = "0123456789abcdef";
    constexpr std::string_view letters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    return {
        {"ANTHROPIC_API_KEY", "sk-ant-api03-" + random_text(random, letters, 95)},
        {"TMDB_API_KEY", random_text(random, hex, 32)},
        {"OMDB_API_KEY", random_text(random, hex, 8)},
        {"GEMINI_API_KEY", "AIzaSy" + random_text(random, letters, 33)},
        {"AI_PROVIDER", "gemini"},
        {"DATA_PATH", "/home/zoe/Documents/Quillora"},
        {"USER_NAME", "Zoë Ashford"},
    };
}

std::string env_text(const settings_list& settings) {
    std::string text = "# Quillora settings\n";
    for (const auto& [key, value] : settings) {
        text.append(key).append("=").append(value).append("\n");
    }
    return text;
}

settings_list read_env(const fs::path& file) {
    settings_list settings;
    std::istringstream in(read_file(file));
    for (std::string line; std::getline(in, line);) {
        const std::size_t equals = line.find('=');
        if (!line.starts_with('#') && equals != std::string::npos) {
            settings.emplace_back(line.substr(0, equals), line.substr(equals + 1));
        }
    }
    return settings;
}

settings_list with_setting(settings_list settings, std::string_view key, std::string_view value) {
    const auto found = std::find_if(settings.begin(), settings.end(),
                                    [&](const auto& setting) { return setting.first == key; });
    if (value.empty()) {
        settings.erase(found);
    } else {
        found->second = value;
    }
    return settings;
}

std::string settings_json(const settings_list& settings) {
    std::string out = "{";
    for (const auto& [key, value] : settings) {
        if (out.size() > 1) {
            out += ", ";
        }
        out += '"' + key + "\": \"";
        for (std::size_t i = 0; i < value.size(); ++i) {
            const auto byte = static_cast<unsigned char>(value[i]);
            if (byte < 0x80) {
                out += value[i]; // fixture text needs no other escape
                continue;
            }
            // Fixture letters are two-byte sequences: U+0080 to U+07FF.
            const unsigned code_point =
                ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(value[++i]) & 0x3Fu);
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", code_point);
            out += escape;
        }
        out += '"';
    }
    out += '}';
    return out;
}

std::string page_html(std::size_t bytes) {
    const std::string head = "<!DOCTYPE html>\n<html lang=\"en\">\n<head><meta charset=\"utf-8\">"
                             "<title>Quillora</title></head>\n<body>\n<div id=\"root\">\n";
    const std::string tail = "</div>\n</body>\n</html>\n";
    const std::string paragraph =
        "<p>A journal of the books you read and the films you watch, kept as plain files.</p>\n";
    std::string page = head;
    while (page.size() + paragraph.size() + tail.size() <= bytes) {
        page += paragraph;
    }
    page.append(bytes - page.size() - tail.size(), ' ');
    page += tail;
    if (page.size() != bytes) {
        throw std::logic_error("page size is off");
    }
    return page;
}

void write_file(const fs::path& file, const std::string& content) {
    const fs::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out) {
            throw std::runtime_error("cannot write " + temporary.string());
        }
    }
    fs::rename(temporary, file);
}

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace bench
