// A restore and a bulk log import killed at any instant land whole: after the next start the
// journal is all of before or all of after, no file is lost or left over, and the page can
// read which it was.
#include "data_files.hpp"
#include "expected_answers.hpp"
#include "server_process.hpp"
#include "store/temporary_files.hpp"
#include "test_seed.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <random>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

constexpr int log_count = 600;
constexpr int kills = 12;

// Kills the server at the moment a given step of its work shows in a folder: the `count`th
// temporary file created there (the work is staging) or moved into place (it is renaming).
class kill_at_event {
public:
    kill_at_event(const fs::path& folder, std::uint32_t mask, int count)
        : fd_(::inotify_init1(IN_CLOEXEC)), mask_(mask), count_(count) {
        EXPECT_GE(::inotify_add_watch(fd_, folder.c_str(), mask), 0) << folder;
    }
    kill_at_event(const kill_at_event&) = delete;
    kill_at_event& operator=(const kill_at_event&) = delete;
    ~kill_at_event() { ::close(fd_); }

    // Waits for the event, at most a few seconds, then kills.
    void kill(server_process& server) {
        alignas(inotify_event) char buffer[64 * 1024];
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int seen = 0;
        while (seen < count_ && std::chrono::steady_clock::now() < give_up) {
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, 100) <= 0) {
                continue;
            }
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                seen += (event->mask & mask_) != 0 ? 1 : 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        server.kill();
    }

private:
    int fd_;
    std::uint32_t mask_;
    int count_;
};

std::string log_path(int number) {
    return "logs/books/entry-" + std::to_string(number) + ".md";
}

std::string log_text(const std::string& version, int number) {
    return "# Entry " + std::to_string(number) + "\n\nWritten in version " + version + ".\n";
}

// Tells what a killed server left: the version of the journal (its tables', or else the
// one most logs hold), logs missing, logs of another version, and files that no reader
// should find (temporary files, records of unfinished work).
struct journal_state {
    std::string version;
    int lost = 0;
    int mixed = 0;
    int left_over = 0;
};

journal_state read_journal(const fs::path& data, const std::vector<std::string>& versions) {
    journal_state state;
    std::map<std::string, int> held;
    for (int n = 0; n < log_count; ++n) {
        const fs::path file = data / log_path(n);
        if (!fs::exists(file)) {
            ++state.lost;
            continue;
        }
        const std::string text = read_file(file);
        for (const std::string& version : versions) {
            held[version] += text == log_text(version, n) ? 1 : 0;
        }
    }
    for (const auto& [version, count] : held) {
        if (state.version.empty() || count > held[state.version]) {
            state.version = version;
        }
    }
    const std::string table = read_file(data / "books.csv");
    for (const std::string& version : versions) {
        if (table.find("Version " + version + ",") != std::string::npos) {
            state.version = version;
        }
    }
    state.mixed = log_count - state.lost - held[state.version];
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        state.left_over += is_temporary_name(name) || name.starts_with(".quillora-work.") ? 1 : 0;
    }
    return state;
}

std::string books_of(const std::string& version) {
    return books_header + "Version " + version + ",Author,1900,3,,,b1,\r\n";
}

void write_version(const fs::path& folder, const std::string& version) {
    write_file(folder / "books.csv", books_of(version));
    for (int n = 0; n < log_count; ++n) {
        write_file(folder / log_path(n), log_text(version, n));
    }
}

struct notice {
    bool completed;
    std::string text;
};

// What the start tells the page: each notice is of work completed or undone.
std::vector<notice> notices(const server_process& server) {
    const http_reply reply = get(server.port(), "/api/notices");
    EXPECT_EQ(reply.status, 200) << reply.body;
    std::vector<notice> told;
    if (reply.status == 200) {
        const json answer = json::parse(reply.body);
        for (const json& each : answer.at("notices")) {
            const std::string outcome = each.at("outcome");
            EXPECT_TRUE(outcome == "completed" || outcome == "undone") << each;
            told.push_back({outcome == "completed", each.at("text")});
        }
    }
    return told;
}

// Half the kills come while the files are staged, half among the renames that put them in
// place; each at a seeded step of its phase.
kill_at_event kill_point(const fs::path& folder, std::mt19937& random, int kill) {
    const int step = 1 + static_cast<int>(random() % log_count);
    return kill_at_event(folder, kill % 2 == 0 ? IN_MOVED_TO : IN_CREATE, step);
}

// Nothing lost, mixed or left over after the start that followed kill `kill`.
void expect_whole(const journal_state& state, int kill) {
    EXPECT_EQ(state.lost, 0) << "after kill " << kill;
    EXPECT_EQ(state.mixed, 0) << "after kill " << kill << ": logs not of version " << state.version;
    EXPECT_EQ(state.left_over, 0) << "after kill " << kill;
}

TEST(WholeWork, ARestoreKilledAtAnyStepIsFinishedOrUndoneAtTheNextStart) {
    const temporary_folder root;
    const fs::path data = root.path() / "data";
    const std::vector<std::string> versions{"A", "B"};
    write_version(data, "A");
    write_version(data / "backups/2020-01-01T00-00-00", "A");
    write_version(data / "backups/2020-01-01T00-00-01", "B");
    const std::map<std::string, std::string> snapshot_of{{"A", "2020-01-01T00-00-00"},
                                                         {"B", "2020-01-01T00-00-01"}};
    const std::uint32_t seed = test_seed();
    SCOPED_TRACE("QUILLORA_TEST_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);

    std::string current = "A";
    int completed = 0, undone = 0;
    for (int kill = 0; kill <= kills; ++kill) {
        server_options options;
        options.data_dir = data;
        server_process server(options);
        const journal_state state = read_journal(data, versions);
        expect_whole(state, kill);
        // The page hears what became of the restore the kill cut short.
        for (const auto& [done, text] : notices(server)) {
            EXPECT_EQ(text.rfind("The restore of snapshot " + snapshot_of.at(state.version), 0),
                      done ? 0u : std::string::npos)
                << text;
            completed += done ? 1 : 0;
            undone += done ? 0 : 1;
        }
        current = state.version;
        if (kill == kills) {
            break;
        }
        const std::string next = current == "A" ? "B" : "A";
        kill_at_event killer = kill_point(data / "logs/books", random, kill);
        std::thread client([&] {
            try {
                post(server.port(), "/api/snapshots/restore",
                     json{{"name", snapshot_of.at(next)}}.dump());
            } catch (const std::exception&) {
                // Killed before it answered.
            }
        });
        killer.kill(server);
        client.join();
    }
    RecordProperty("restores_completed_at_start", completed);
    RecordProperty("restores_undone_at_start", undone);
}

TEST(WholeWork, ABulkLogImportKilledAtAnyStepIsFinishedOrUndoneAtTheNextStart) {
    const temporary_folder root;
    const fs::path data = root.path() / "data";
    for (int n = 0; n < log_count; ++n) {
        write_file(data / log_path(n), log_text("0", n));
    }
    const std::uint32_t seed = test_seed();
    SCOPED_TRACE("QUILLORA_TEST_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);

    std::vector<std::string> versions{"0"};
    for (int kill = 0; kill <= kills; ++kill) {
        server_options options;
        options.data_dir = data;
        server_process server(options);
        const journal_state state = read_journal(data, versions);
        expect_whole(state, kill);
        for (const auto& [done, text] : notices(server)) {
            EXPECT_EQ(text.rfind("The import of " + std::to_string(log_count) + " logs", 0), 0u)
                << text;
            EXPECT_EQ(state.version == versions.back(), done) << text;
        }
        if (kill == kills) {
            break;
        }
        const std::string next = std::to_string(kill + 1);
        versions.push_back(next);
        json logs = json::array();
        for (int n = 0; n < log_count; ++n) {
            logs.push_back({{"path", log_path(n)}, {"content", log_text(next, n)}});
        }
        kill_at_event killer = kill_point(data / "logs/books", random, kill);
        std::thread client([&] {
            try {
                post(server.port(), "/api/logs", json{{"action", "import"}, {"logs", logs}}.dump());
            } catch (const std::exception&) {
                // Killed before it answered.
            }
        });
        killer.kill(server);
        client.join();
    }
}

} // namespace
} // namespace quillora::testing
