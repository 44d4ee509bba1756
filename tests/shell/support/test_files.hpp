// Small helpers shared by the shell's unit and end-to-end tests: files written by another
// process, and a listener that takes a port.
#pragma once

#include "server_process.hpp"

#include <chrono>
#include <filesystem>
#include <string>

namespace quillora::shell::testing {

using quillora::testing::free_port;
using quillora::testing::temporary_folder;

// Reads a whole file; "" when it is missing.
std::string read_text(const std::filesystem::path& file);

// Waits until `text` appears in `file`; false after `timeout`.
bool wait_for_text(const std::filesystem::path& file, const std::string& text,
                   std::chrono::seconds timeout);

// A socket listening on 127.0.0.1:`port` that never accepts, closed when it goes away.
class loopback_listener {
public:
    explicit loopback_listener(unsigned short port);
    loopback_listener(const loopback_listener&) = delete;
    loopback_listener& operator=(const loopback_listener&) = delete;
    ~loopback_listener();

private:
    int fd_ = -1;
};

} // namespace quillora::shell::testing
