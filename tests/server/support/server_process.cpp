#include "server_process.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sstream>
#include <stdexcept>
#include <strings.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quillora::testing {

namespace fs = std::filesystem;

namespace {

int connect_to(unsigned short port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Starts `arguments` with the environment and working folder given, output to files.
int spawn(const std::vector<std::string>& arguments,
          const std::map<std::string, std::string>& environment, const fs::path& working_dir,
          const fs::path& out_file, const fs::path& err_file,
          std::optional<std::uint64_t> file_size_limit = std::nullopt) {
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        if (::chdir(working_dir.c_str()) != 0) {
            ::_exit(126);
        }
        const int out = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(err, 2);
        for (const auto& [name, value] : environment) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        if (file_size_limit) {
            // Without SIGXFSZ ignored the kernel would kill the server instead of failing
            // the write; an ignored signal stays ignored across exec.
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*file_size_limit, *file_size_limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

} // namespace

unsigned short free_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

fs::path server_binary() {
    return QUILLORA_SERVER_BINARY;
}

server_process::server_process(server_options options)
    : home_(root_.path() / "home"), data_dir_(options.data_dir.value_or(root_.path() / "data")),
      page_dir_(root_.path() / "page"), port_(options.port ? *options.port : free_port()) {
    fs::create_directories(home_);
    fs::create_directories(page_dir_);
    if (options.prepare_home) {
        options.prepare_home(home_);
    }
    std::vector<std::string> arguments{options.binary.value_or(server_binary()).string()};
    if (options.arguments.empty()) {
        options.arguments = {"--data-dir", data_dir_.string(), "--port", std::to_string(port_)};
    }
    arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
    options.environment.emplace("HOME", home_.string());
    options.environment.emplace("XDG_CONFIG_HOME", (home_ / ".config").string());
    pid_ = spawn(arguments, options.environment, page_dir_, root_.path() / "stdout",
                 root_.path() / "stderr", options.file_size_limit);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < give_up) {
        if (const int fd = connect_to(port_); fd >= 0) {
            ::close(fd);
            return;
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("server exited at start: " + errors());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill();
    throw std::runtime_error("server did not accept connections on port " + std::to_string(port_));
}

server_process::~server_process() {
    kill();
}

void server_process::kill() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

std::string server_process::output() const {
    return read_text(root_.path() / "stdout");
}
std::string server_process::errors() const {
    return read_text(root_.path() / "stderr");
}

finished_run run_to_end(const std::vector<std::string>& arguments, const fs::path& home) {
    temporary_folder scratch;
    std::vector<std::string> command{server_binary().string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const std::map<std::string, std::string> environment{
        {"HOME", home.string()}, {"XDG_CONFIG_HOME", (home / ".config").string()}};
    const int pid = spawn(command, environment, scratch.path(), scratch.path() / "stdout",
                          scratch.path() / "stderr");
    int status = 0;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > give_up) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            throw std::runtime_error("server did not end by itself");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_text(scratch.path() / "stdout"),
            read_text(scratch.path() / "stderr")};
}

std::vector<std::string> http_reply::all(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& [key, value] : headers) {
        if (lower(key) == lower(name)) {
            values.push_back(value);
        }
    }
    return values;
}

std::string http_reply::header(const std::string& name) const {
    const auto values = all(name);
    return values.empty() ? "" : values.front();
}

http_reply exchange(unsigned short port, const std::string& raw_request) {
    const int fd = connect_to(port);
    if (fd < 0) {
        throw std::runtime_error("cannot connect to port " + std::to_string(port));
    }
    timeval timeout{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::size_t sent = 0;
    while (sent < raw_request.size()) {
        const ssize_t n =
            ::send(fd, raw_request.data() + sent, raw_request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            break; // the server may close before reading everything (404 without a body read)
        }
        sent += static_cast<std::size_t>(n);
    }
    http_reply reply;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            break;
        }
        reply.raw.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return parse_reply(std::move(reply.raw));
}

http_reply parse_reply(std::string raw) {
    http_reply reply;
    reply.raw = std::move(raw);
    if (reply.raw.empty()) {
        return reply;
    }
    reply.answered = true;
    const std::size_t header_end = reply.raw.find("\r\n\r\n");
    const std::string head = reply.raw.substr(0, header_end);
    reply.body = header_end == std::string::npos ? "" : reply.raw.substr(header_end + 4);
    std::istringstream lines(head);
    std::string line;
    std::getline(lines, line);
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    reply.status_line = line;
    if (line.size() >= 12) {
        reply.status = std::atoi(line.substr(9, 3).c_str());
    }
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        reply.headers.emplace_back(line.substr(0, colon), value);
    }
    return reply;
}

client_connection::client_connection(unsigned short port) : fd_(connect_to(port)) {
    if (fd_ < 0) {
        throw std::runtime_error("cannot connect to port " + std::to_string(port));
    }
}

client_connection::~client_connection() {
    ::close(fd_);
}

bool client_connection::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void client_connection::hang_up() {
    ::shutdown(fd_, SHUT_WR);
}

std::optional<http_reply> client_connection::read_until_close(std::chrono::milliseconds timeout) {
    const auto give_up = std::chrono::steady_clock::now() + timeout;
    std::string raw;
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            give_up - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd ready{fd_, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            continue; // timed out (checked above) or interrupted
        }
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return parse_reply(std::move(raw)); // closed, or reset after the answer
        }
        raw.append(buffer, static_cast<std::size_t>(n));
    }
}

http_reply get(unsigned short port, const std::string& target, const std::string& extra_headers) {
    return exchange(port, "GET " + target + " HTTP/1.1\r\nHost: localhost:" + std::to_string(port) +
                              "\r\n" + extra_headers + "\r\n");
}

http_reply post(unsigned short port, const std::string& target, const std::string& body,
                const std::string& extra_headers) {
    return exchange(port, "POST " + target + " HTTP/1.1\r\nHost: localhost:" +
                              std::to_string(port) + "\r\nContent-Type: application/json\r\n" +
                              "Content-Length: " + std::to_string(body.size()) + "\r\n" +
                              extra_headers + "\r\n" + body);
}

} // namespace quillora::testing
