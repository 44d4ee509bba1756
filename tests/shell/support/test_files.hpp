// Small helpers shared by the shell's unit and end-to-end tests: files written by another
// process, and a listener that takes a port.
#pragma once

#include "server_process.hpp"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillora::shell::testing {

using quillora::testing::free_port;
using quillora::testing::temporary_folder;

// Reads a whole file; "" when it is missing.
std::string read_text(const std::filesystem::path& file);

// Waits until `text` appears in `file`; false after `timeout`.
bool wait_for_text(const std::filesystem::path& file, const std::string& text,
                   std::chrono::seconds timeout);

// Which loopback address a test's listener takes.
enum class loopback { v4, v6 };

// A socket listening on 127.0.0.1:`port` (or [::1]:`port`) that never accepts, closed when it
// goes away.
class loopback_listener {
public:
    explicit loopback_listener(unsigned short port, loopback address = loopback::v4);
    loopback_listener(const loopback_listener&) = delete;
    loopback_listener& operator=(const loopback_listener&) = delete;
    ~loopback_listener();

    int descriptor() const { return fd_; }

private:
    int fd_ = -1;
};

// Another program's web server on 127.0.0.1:`port` (or [::1]:`port` alone): answers every
// request with 200 and a page of its own, and keeps the request lines it received.
class foreign_web_server {
public:
    explicit foreign_web_server(unsigned short port, loopback address = loopback::v4);
    foreign_web_server(const foreign_web_server&) = delete;
    foreign_web_server& operator=(const foreign_web_server&) = delete;
    ~foreign_web_server();

    std::vector<std::string> request_lines() const;

private:
    void serve();

    loopback_listener listener_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex lock_;
    std::vector<std::string> request_lines_;
    std::thread thread_;
};

} // namespace quillora::shell::testing
