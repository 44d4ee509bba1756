// A server out of descriptors must wait for one to be freed: not spin on accepting, not fill
// its log, and serve again once connections close.
#include "server_process.hpp"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

namespace quillora::testing {
namespace {

using namespace std::chrono_literals;

constexpr int idle_connection_count = 200;

// The server run under open-file limits `soft` and `hard`, as a desktop session may start it.
server_options with_open_file_limit(int soft, int hard) {
    server_options options;
    options.wrapper = {"prlimit", "--nofile=" + std::to_string(soft) + ":" + std::to_string(hard),
                       "--"};
    return options;
}

std::size_t line_count(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The "Max open files" line of the process's limits: name, soft and hard limit, unit.
std::string open_file_limits_of(int pid) {
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    for (std::string line; std::getline(limits, line);) {
        if (line.starts_with("Max open files")) {
            std::istringstream words(line.substr(std::string_view("Max open files").size()));
            std::string soft, hard;
            words >> soft >> hard;
            return soft + " " + hard;
        }
    }
    return "";
}

TEST(DescriptorFlood, SoftOpenFileLimitIsRaisedToTheHardOneAtStart) {
    server_process server(with_open_file_limit(64, 1024));
    EXPECT_EQ(open_file_limits_of(server.pid()), "1024 1024");
}

TEST(DescriptorFlood, ServerOutOfDescriptorsWaitsQuietlyAndServesAgain) {
    // Soft and hard alike, so raising the soft limit at start cannot help.
    server_process server(with_open_file_limit(64, 64));
    std::ofstream(server.page_dir() / "index.html") << "page";

    // Connections that never send a byte: the server holds one descriptor for each it
    // accepts, until its request time limit, and the rest wait in the listen queue.
    std::vector<std::unique_ptr<client_connection>> idle;
    for (int i = 0; i < idle_connection_count; ++i) {
        idle.push_back(std::make_unique<client_connection>(server.port()));
    }
    const auto give_up = std::chrono::steady_clock::now() + 5s;
    while (server.errors().find("cannot accept") == std::string::npos &&
           std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_NE(server.errors().find("cannot accept"), std::string::npos)
        << "the server never ran out of descriptors";

    // The spell without descriptors that the server must sit out quietly; it ends before
    // the first accepted connections reach their request time limit.
    const auto cpu_before = server.cpu_time();
    std::this_thread::sleep_for(2s);
    EXPECT_LT(server.cpu_time() - cpu_before, 0.3s);
    EXPECT_LE(line_count(server.errors()), 5u) << server.errors().substr(0, 2000);

    idle.clear();
    EXPECT_EQ(get(server.port(), "/index.html").body, "page");
    EXPECT_TRUE(server.running());
}

} // namespace
} // namespace quillora::testing
