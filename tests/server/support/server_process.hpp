// Runs the real quillora-server binary for a test or a benchmark: its own HOME, data
// directory, page folder and free port, killed when the fixture goes away.
#pragma once

#include "loopback_client.hpp"
#include "temporary_folder.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillora::testing {

struct server_options {
    std::vector<std::string> arguments;             // defaults to --data-dir <data> --port <port>
    std::map<std::string, std::string> environment; // added to HOME and XDG_CONFIG_HOME
    // A data directory that outlives the process (restarts on the same data); defaults to
    // a fresh journal folder of the fixture's own, holding an empty logs folder.
    std::optional<std::filesystem::path> data_dir;
    // The largest file the server may write, in bytes: a write beyond it fails with EFBIG,
    // even for root, so tests can make a replacement fail part way.
    std::optional<std::uint64_t> file_size_limit;
    // The port the server is told to use (then `arguments` must name it); defaults to a
    // free one.
    std::optional<unsigned short> port;
    // Runs before the server starts, given the fixture's home folder, e.g. to write the
    // bootstrap file there.
    std::function<void(const std::filesystem::path& home)> prepare_home;
    // Another copy of the server binary, e.g. one placed in a folder of the test's own;
    // defaults to the built one.
    std::optional<std::filesystem::path> binary;
    // A command the server runs under, e.g. a profiler.
    std::vector<std::string> wrapper;
    // The folder for the server's home, data directory, page folder and output, left in
    // place when the fixture goes away; defaults to a temporary folder removed with it.
    std::optional<std::filesystem::path> root;
    // The folder the server serves files from, its working directory; defaults to an empty
    // one under the root.
    std::optional<std::filesystem::path> page_dir;
    // How long the server may take to accept connections; longer under a profiler.
    std::chrono::seconds start_timeout{10};
};

class server_process {
public:
    // Starts the server with the page folder as working directory and waits until it
    // accepts connections.
    explicit server_process(server_options options = {});
    server_process(const server_process&) = delete;
    server_process& operator=(const server_process&) = delete;
    ~server_process();

    unsigned short port() const { return port_; }
    std::string host() const { return "localhost:" + std::to_string(port_); }
    const std::filesystem::path& data_dir() const { return data_dir_; }
    const std::filesystem::path& page_dir() const { return page_dir_; }
    const std::filesystem::path& home() const { return home_; }
    int pid() const { return pid_; }
    // The CPU time, user and system, the server has used so far.
    std::chrono::duration<double> cpu_time() const;

    // Everything the server wrote to standard output / error so far.
    std::string output() const;
    std::string errors() const;

    // False once the server has ended.
    bool running();
    // Asks the server to end, as Ctrl+C does, so that it (or a profiler it runs under)
    // finishes its work; kills it when it has not ended within 10 s.
    void stop();
    void kill();

private:
    std::optional<temporary_folder> own_root_;
    std::filesystem::path root_, home_, data_dir_, page_dir_;
    unsigned short port_ = 0;
    int pid_ = -1;
};

// The server binary the tests run: QUILLORA_TEST_SERVER when it is set (the sanitized build's,
// say), else the one built beside the tests.
std::filesystem::path server_binary();

// Runs the server binary to its end with `arguments` and `home`, returning its exit status
// and what it printed; for command lines that never reach serving.
struct finished_run {
    int exit_status;
    std::string out, err;
};
finished_run run_to_end(const std::vector<std::string>& arguments,
                        const std::filesystem::path& home);

} // namespace quillora::testing
