// A server killed at any instant of a table write leaves the table as it was before the
// interrupted request or as it is after it, never anything in between, and nothing that
// outlives the next start.
#include "data_files.hpp"
#include "expected_answers.hpp"
#include "server_process.hpp"
#include "store/csv.hpp"
#include "store/temporary_files.hpp"
#include "test_seed.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <thread>

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;

std::string stored_row(int number) {
    const std::string n = std::to_string(number);
    return "\"Title " + n + ", with a comma\",Author " + n + ",1900,3,2024-01-01,,id" + n +
           ",logs/books/title-" + n + ".md\r\n";
}

std::string add_request(int number) {
    const std::string n = std::to_string(number);
    return R"({"book": {"title": "Title )" + n + R"(, with a comma", "author": "Author )" + n +
           R"(", "year": 1900, "my_rating": 3, "date_finished": "2024-01-01", "id": "id)" + n +
           R"(", "summary_path": "logs/books/title-)" + n + R"(.md"}, "action": "add"})";
}

// The table after rows 1..added have been added in front of the initial rows.
std::string table_after(int initial_rows, int added) {
    std::string text = books_header;
    for (int n = initial_rows + added; n > initial_rows; --n) {
        text += stored_row(n);
    }
    for (int n = initial_rows; n >= 1; --n) {
        text += stored_row(n);
    }
    return text;
}

TEST(Durability, TableSurvivesKillsAtRandomMomentsOfItsRewrites) {
    constexpr int initial_rows = 300;
    constexpr int kills = 40;
    const temporary_folder root;
    const fs::path data_dir = root.path() / "data";
    const fs::path books = data_dir / "books.csv";
    write_file(books, table_after(initial_rows, 0));

    const std::uint32_t seed = test_seed();
    SCOPED_TRACE("QUILLORA_TEST_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    int added = 0; // rows added, as the file shows after the last kill
    int interrupted_writes = 0;
    for (int kill = 0; kill < kills; ++kill) {
        server_options options;
        options.data_dir = data_dir;
        server_process server(options);

        // One request at a time, so at most one is unanswered when the kill comes.
        std::atomic<int> answered{0};
        std::thread client([&] {
            try {
                for (int next = added + 1;; ++next) {
                    const http_reply reply =
                        post(server.port(), "/api/books", add_request(initial_rows + next));
                    if (reply.status != 200 || reply.body != R"({"success": true})") {
                        return;
                    }
                    answered.fetch_add(1);
                }
            } catch (const std::exception&) {
                // The server went away between two requests.
            }
        });
        // Kill only once writes are under way, at a random moment of the stream.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (answered.load() == 0 && std::chrono::steady_clock::now() < give_up) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 15000));
        server.kill();
        client.join();

        const std::string text = read_file(books);
        const int before = added + answered.load();
        if (text == table_after(initial_rows, before)) {
            added = before;
        } else if (text == table_after(initial_rows, before + 1)) {
            added = before + 1; // written, but the answer never arrived
            ++interrupted_writes;
        } else {
            const csv_table table = csv_table::parse(text);
            FAIL() << "kill " << kill << ": " << text.size() << " bytes, " << table.row_count()
                   << " rows; expected " << initial_rows + before << " or "
                   << initial_rows + before + 1 << " rows";
        }
    }
    // Every round saw at least one answered write before its kill; a server that never
    // wrote would pass the loop above.
    EXPECT_GE(added, kills);
    RecordProperty("rows_added", added);
    RecordProperty("writes_done_but_unanswered", interrupted_writes);

    // A kill may leave the temporary file of the interrupted write, under a name no reader
    // takes for data; the next start removes it.
    std::size_t temporary_files = 0;
    for (const auto& entry : fs::directory_iterator(data_dir)) {
        const std::string name = entry.path().filename().string();
        if (name != "books.csv" && name != ".stignore") {
            EXPECT_TRUE(is_temporary_name(name)) << name;
            ++temporary_files;
        }
    }
    RecordProperty("temporary_files_left", static_cast<int>(temporary_files));

    // The survivor is served as a whole table.
    server_options options;
    options.data_dir = data_dir;
    server_process server(options);
    const http_reply reply = get(server.port(), "/api/books");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(std::count(reply.body.begin(), reply.body.end(), '{'), initial_rows + added);
    EXPECT_EQ(snapshot(data_dir).size(), 2u); // books.csv and the sync tool's ignore file
}

} // namespace
} // namespace quillora::testing
