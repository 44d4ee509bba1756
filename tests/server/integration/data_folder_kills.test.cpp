// A copy or move of the data folder killed at any instant is finished or taken back at the
// next start: no file lost, none mixed, nothing left over, and the next transfer goes through.
#include "data_files.hpp"
#include "expected_answers.hpp"
#include "server_process.hpp"
#include "test_seed.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using files = std::map<std::string, std::string>;

constexpr int log_count = 2000;

// A journal of some thousands of logs; .env and .stignore aside, which a switch writes.
files journal() {
    files content{{"books.csv", books_header + "Dune,Frank Herbert,1965,5,,,b1,\r\n"},
                  {"movies.csv", movies_header}};
    for (int n = 0; n < log_count; ++n) {
        content["logs/books/" + std::to_string(n % 30) + "/" + std::to_string(n) + ".md"] =
            "# Log " + std::to_string(n) + "\n";
    }
    return content;
}

files journal_files_in(const fs::path& folder) {
    files found;
    for (const auto& [name, bytes] : snapshot(folder)) {
        if (bytes != "<folder>" && name != ".env" && name != ".stignore") {
            found[name] = bytes;
        }
    }
    return found;
}

// Names under `folder` that only an unfinished write, move or its record leaves.
std::vector<std::string> unfinished_names(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& [name, bytes] : snapshot(folder)) {
        if (name.find(".quillora-tmp-") != std::string::npos ||
            name.find(".quillora-moved") != std::string::npos ||
            name.find("data-folder-transfer") != std::string::npos) {
            found.push_back(name);
        }
    }
    return found;
}

// The folder the next start opens, as the bootstrap file names it.
fs::path folder_in_use(const server_process& server) {
    return read_file(server.home() / ".config/com.quillora.mediajournal/config");
}

http_reply transfer(const server_process& server, const fs::path& to, const std::string& mode) {
    return post(server.port(), "/api/data-folder/switch",
                json{{"path", to.string()}, {"mode", mode}, {"userName", "Ada"}}.dump());
}

TEST(DataFolderKills, ACopyOrMoveKilledAtAnyInstantIsFinishedOrTakenBackAtTheNextStart) {
    constexpr int kills = 14;
    const temporary_folder root;
    const files expected = journal();
    fs::path journal_folder = root.path() / "journal-0";
    for (const auto& [name, bytes] : expected) {
        write_file(journal_folder / name, bytes);
    }
    const auto start = [&](const fs::path& data_dir) {
        server_options options;
        options.root = root.path() / "server";
        options.data_dir = data_dir;
        return std::make_unique<server_process>(options);
    };

    // An uninterrupted move, timed, gives the span the kills are spread over.
    fs::path next_target = root.path() / "journal-1";
    std::chrono::steady_clock::duration whole{};
    {
        const auto server = start(journal_folder);
        const auto began = std::chrono::steady_clock::now();
        ASSERT_EQ(transfer(*server, next_target, "move").status, 200);
        whole = std::chrono::steady_clock::now() - began;
        journal_folder = next_target;
    }

    const std::uint32_t seed = test_seed();
    SCOPED_TRACE("QUILLORA_TEST_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    int finished = 0;
    int taken_back = 0;
    int told = 0; // starts that found a transfer cut short and said what they did
    // A transfer taken back is tried again to the same folder; one finished goes on to another.
    fs::path target = root.path() / "journal-2";
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const std::string mode = kill % 2 == 0 ? "copy" : "move";
        const fs::path from = journal_folder;
        const fs::path to = target;
        {
            const auto server = start(from);
            std::thread client([&] {
                try {
                    transfer(*server, to, mode);
                } catch (const std::exception&) {
                    // Killed before it answered.
                }
            });
            // Spread over the whole transfer, a little beyond it, each at a seeded instant.
            const auto slot = whole * 11 / 10 / kills;
            std::this_thread::sleep_for(slot * kill +
                                        slot * std::uniform_real_distribution<>(0, 1)(random));
            server->kill();
            client.join();
        }

        const auto server = start(from);
        journal_folder = folder_in_use(*server);
        const json presence = json::parse(get(server->port(), "/api/data-folder").body);
        if (presence.contains("notice")) {
            ++told;
            EXPECT_NE(presence["notice"].get<std::string>().find(to.string()), std::string::npos)
                << presence;
        }
        ASSERT_TRUE(journal_folder == from || journal_folder == to) << journal_folder;
        const files in_use = journal_files_in(journal_folder);
        int lost = 0;
        int mixed = 0;
        for (const auto& [name, bytes] : expected) {
            const auto found = in_use.find(name);
            lost += found == in_use.end() ? 1 : 0;
            mixed += found != in_use.end() && found->second != bytes ? 1 : 0;
        }
        // What the transfer leaves beside the journal in use: the copy's original, or nothing.
        const fs::path other = journal_folder == to ? from : to;
        const bool copy_kept = journal_folder == to && mode == "copy";
        const files beside = fs::exists(other) ? journal_files_in(other) : files{};
        const std::size_t left_over = (copy_kept ? 0 : beside.size() + fs::exists(other)) +
                                      unfinished_names(root.path()).size() + in_use.size() -
                                      (expected.size() - lost);
        EXPECT_EQ(lost, 0);
        EXPECT_EQ(mixed, 0);
        EXPECT_EQ(left_over, 0u) << beside.size() << " beside in " << other << ", "
                                 << ::testing::PrintToString(unfinished_names(root.path()));
        if (copy_kept) {
            EXPECT_EQ(beside, expected);
            fs::remove_all(from);
        }
        if (journal_folder == to) {
            ++finished;
            target = root.path() / ("journal-" + std::to_string(kill + 3));
        } else {
            ++taken_back;
        }
    }
    // Where the kills fell depends on the machine's load, so it is reported, not asserted.
    RecordProperty("finished", finished);
    RecordProperty("taken_back", taken_back);
    RecordProperty("told", told);

    // Each round began with the transfer before it settled; a last one goes through whole.
    const auto server = start(journal_folder);
    EXPECT_EQ(transfer(*server, target, "move").status, 200);
    EXPECT_EQ(journal_files_in(target), expected);
    EXPECT_FALSE(fs::exists(journal_folder));
}

} // namespace
} // namespace quillora::testing
