// Runs the real quillora-server binary for a test: its own HOME, data directory, page
// folder and free port, killed when the fixture goes away.
#pragma once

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

// A port on 127.0.0.1 that was free a moment ago.
unsigned short free_port();

struct server_options {
    std::vector<std::string> arguments;             // defaults to --data-dir <data> --port <port>
    std::map<std::string, std::string> environment; // added to HOME and XDG_CONFIG_HOME
    // A data directory that outlives the process (restarts on the same data); defaults to
    // a fresh folder of the fixture's own.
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

    // Everything the server wrote to standard output / error so far.
    std::string output() const;
    std::string errors() const;

    void kill();

private:
    temporary_folder root_;
    std::filesystem::path home_, data_dir_, page_dir_;
    unsigned short port_ = 0;
    int pid_ = -1;
};

// The path of the built server binary.
std::filesystem::path server_binary();

// Runs the server binary to its end with `arguments` and `home`, returning its exit status
// and what it printed; for command lines that never reach serving.
struct finished_run {
    int exit_status;
    std::string out, err;
};
finished_run run_to_end(const std::vector<std::string>& arguments,
                        const std::filesystem::path& home);

struct http_reply {
    bool answered = false; // false when the server closed the connection without a byte
    int status = 0;
    std::string status_line;
    std::vector<std::pair<std::string, std::string>> headers; // in order, names as sent
    std::string body;
    std::string raw;

    // Every value of a header, compared case-insensitively by name.
    std::vector<std::string> all(const std::string& name) const;
    // The single value of a header, or "" when absent.
    std::string header(const std::string& name) const;
};

// Splits the bytes of an answer into status, headers and body.
http_reply parse_reply(std::string raw);

// Sends `raw_request` as it is and reads until the server closes the connection.
http_reply exchange(unsigned short port, const std::string& raw_request);

// A client connection driven step by step, for requests sent in parts, never finished, or
// cut short by the client.
class client_connection {
public:
    // Connects to 127.0.0.1:`port`; throws when it can't.
    explicit client_connection(unsigned short port);
    client_connection(const client_connection&) = delete;
    client_connection& operator=(const client_connection&) = delete;
    ~client_connection();

    // Sends `bytes`; false when the server no longer takes them.
    bool send(const std::string& bytes);
    // Closes the sending side, as a client that hangs up before it has sent everything.
    void hang_up();
    // Everything the server sends until it closes the connection, or nothing when it has
    // not closed it within `timeout`.
    std::optional<http_reply> read_until_close(std::chrono::milliseconds timeout);

private:
    int fd_ = -1;
};

// Convenience forms with a correct Host header.
http_reply get(unsigned short port, const std::string& target,
               const std::string& extra_headers = "");
http_reply post(unsigned short port, const std::string& target, const std::string& body,
                const std::string& extra_headers = "");

} // namespace quillora::testing
