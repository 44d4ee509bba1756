// POST /api/export through the real server: the journal as a zip, read back with libzip.
#include "data_files.hpp"
#include "expected_answers.hpp"
#include "server_process.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zip.h>

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using files = std::map<std::string, std::string>;

// Every entry of a zip archive with its bytes; fails the test when the bytes are no archive.
files zip_entries(const std::string& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // The source reads the string's bytes in place and does not free them, because its last
    // argument is 0. `bytes` outlives the archive, since the archive is closed before this
    // returns.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    // ZIP_CHECKCONS makes libzip check the archive's consistency on open, so damaged bytes fail
    // here instead of yielding entries. A failed source creation leaves `archive` null and takes
    // the same failure path.
    zip_t* archive =
        source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (archive == nullptr) {
        ADD_FAILURE() << "no zip archive: " << zip_error_strerror(&error);
        // A source the open failed on still belongs to the caller, so it is freed here. After a
        // successful open the archive owns it, and zip_close frees it.
        zip_source_free(source);
        zip_error_fini(&error);
        return {};
    }
    files entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        // stat.size is the uncompressed size, so each entry is read whole in one zip_fread. A
        // short read fails the expectation below with the entry's name.
        std::string content(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        EXPECT_EQ(zip_fread(file, content.data(), content.size()),
                  static_cast<zip_int64_t>(content.size()))
            << stat.name;
        zip_fclose(file);
        // Entries are keyed by the name stored in the archive, so the comparison checks paths
        // exactly, including the UTF-8 name under logs/movies/deep.
        entries[stat.name] = content;
    }
    zip_close(archive);
    zip_error_fini(&error);
    return entries;
}

http_reply export_journal(const server_process& server, const std::string& body) {
    return post(server.port(), "/api/export", body);
}

TEST(Export, TheZipHoldsTheJournalAndTheSettingsOnlyWhenAsked) {
    server_process server;
    const fs::path data = server.data_dir();
    // 70000 bytes that are not text check that a large binary file comes back byte for byte.
    const std::string cover(70000, '\xAB');
    const files journal{
        {"books.csv", books_header + "Dune,Frank Herbert,1965,5,,,b1,logs/books/dune.md\r\n"},
        {"movies.csv", movies_header},
        {"logs/books/dune.md", "# Dune\n\nnotes"},
        {"logs/movies/deep/Caf\xC3\xA9.md", ""},
        {"logs/notes.txt", "with the logs"},
        {"covers/openlibrary-1-M.jpg", cover},
    };
    for (const auto& [name, bytes] : journal) {
        write_file(data / name, bytes);
    }
    // The settings file is kept out of `journal`, so it is expected only in the round that asks
    // for settings.
    write_file(data / ".env", "GEMINI_API_KEY=secret\n");
    // Never in the zip: snapshots, temporary files, anything else of the folder.
    write_file(data / "backups/2026-12-16T10-31-00/books.csv", books_header);
    write_file(data / "logs/books/.dune.md.quillora-tmp-AbC123", "partial");
    write_file(data / "covers/.x.jpg.quillora-tmp-AbC123", "partial");
    write_file(data / "notes.txt", "not the journal's");
    write_file(data.parent_path() / "outside.md", "outside");
    // A link under logs/ to a file outside the data folder; it is absent from `expected`, so the
    // zip must not follow it out.
    fs::create_symlink(data.parent_path() / "outside.md", data / "logs/outside.md");

    // An empty object and an explicit false both leave the settings out; only true adds .env.
    for (const auto& [body, with_settings] : std::vector<std::pair<std::string, bool>>{
             {"{}", false},
             {R"({"includeSettings": false})", false},
             {R"({"includeSettings": true})", true},
         }) {
        const http_reply reply = export_journal(server, body);
        EXPECT_EQ(reply.status, 200) << body;
        EXPECT_EQ(reply.header("Content-Type"), "application/zip");
        EXPECT_EQ(reply.header("Content-Disposition"),
                  "attachment; filename=\"quillora-journal.zip\"");
        EXPECT_EQ(reply.header("Content-Length"), std::to_string(reply.body.size()));
        // Each round starts from a fresh copy, so .env is expected only where `with_settings`
        // holds.
        files expected = journal;
        if (with_settings) {
            expected[".env"] = "GEMINI_API_KEY=secret\n";
        }
        EXPECT_EQ(zip_entries(reply.body), expected) << body;
    }
}

TEST(Export, AnEmptyJournalIsAnEmptyZipAndABadChoiceIsRefused) {
    server_process server;
    const http_reply empty = export_journal(server, "{}");
    EXPECT_EQ(empty.status, 200);
    // An empty journal must still be a readable archive; zip_entries fails the test on bytes that
    // are no archive.
    EXPECT_EQ(zip_entries(empty.body), files{});

    // A string, a number and null are each refused, so only a JSON boolean or an absent key is
    // accepted.
    for (const char* body : {R"({"includeSettings": "yes"})", R"({"includeSettings": 1})",
                             R"({"includeSettings": null})"}) {
        const http_reply reply = export_journal(server, body);
        EXPECT_EQ(reply.status, 400) << body;
        EXPECT_EQ(reply.body, R"({"error": "'includeSettings' must be true or false"})");
    }
}

// logs/ or covers/ leading back to the data folder would bring the settings and every
// snapshot into the zip.
TEST(Export, FoldersLinkedBackToTheDataFolderBringNothing) {
    server_process server;
    const fs::path data = server.data_dir();
    write_file(data / "books.csv", books_header);
    write_file(data / ".env", "GEMINI_API_KEY=secret\n");
    write_file(data / "backups/2026-12-16T10-31-00/books.csv", books_header);
    fs::remove(data / "logs");
    // The link targets are relative, so logs/ resolves to the data folder itself and covers/ to
    // its parent.
    fs::create_directory_symlink(".", data / "logs");
    fs::create_directory_symlink("..", data / "covers");
    // Only books.csv comes back, so neither link adds an entry, and .env appears only through
    // includeSettings.
    EXPECT_EQ(zip_entries(export_journal(server, "{}").body), (files{{"books.csv", books_header}}));
    EXPECT_EQ(zip_entries(export_journal(server, R"({"includeSettings": true})").body),
              (files{{"books.csv", books_header}, {".env", "GEMINI_API_KEY=secret\n"}}));
}

} // namespace
} // namespace quillora::testing
