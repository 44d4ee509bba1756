// A table that a sync tool replaces (a temporary file renamed over it) while the server reads
// it: every answer is one version whole, never part of one and part of the other.
#include "data_files.hpp"
#include "server_process.hpp"

#include <atomic>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;

const std::string header =
    "title,author,year,my_rating,date_finished,recommended_by,id,summary_path\r\n";

std::string table_of(int rows, const std::string& title) {
    std::string text = header;
    for (int row = 1; row <= rows; ++row) {
        text += title + ",Someone,2000,4,2024-01-01,," + std::to_string(row) + ",\r\n";
    }
    return text;
}

TEST(ReplacedWhileRead, EveryAnswerIsOneVersionWhole) {
    server_process server;
    const fs::path table = server.data_dir() / "books.csv";
    const fs::path temporary = server.data_dir() / ".syncthing.books.csv.tmp";
    // Two versions of different lengths, so that a read of parts of both shows in its count.
    const std::string versions[] = {table_of(3, "Short"), table_of(2000, "Long")};
    write_file(table, versions[0]);

    std::atomic<bool> reading = true;
    std::thread sync_tool([&] {
        for (int round = 0; reading; ++round) {
            write_file(temporary, versions[round % 2]);
            fs::rename(temporary, table);
        }
    });
    std::set<std::size_t> counts;
    // On a busy machine the sync tool's thread may get no turn for a while: read on until
    // both versions were met, within a bound.
    for (int read = 0; read < 150 || (counts.size() < 2 && read < 5000); ++read) {
        const http_reply reply = get(server.port(), "/api/books");
        ASSERT_EQ(reply.status, 200) << reply.body;
        const auto rows = nlohmann::json::parse(reply.body);
        const std::string title = rows.at(0).at("title");
        EXPECT_EQ(rows.size(), title == "Short" ? 3u : 2000u) << "a read mixed two versions";
        counts.insert(rows.size());
    }
    reading = false;
    sync_tool.join();
    EXPECT_EQ(counts.size(), 2u) << "the reads never met a replacement";
}

} // namespace
} // namespace quillora::testing
