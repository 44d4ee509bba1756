/*
 * Starts the benchmarked server as a child process on a free loopback port, with its own data,
 * page and home folders and its output captured to files. The constructor forks and execs the
 * command, behind an optional wrapper, then polls running(), output() and the port until the
 * server prints its address and accepts connections, stopping it on any failure. While it runs,
 * memory() and cpu() read its /proc entries. pid_ is the shared state: running() and stop() set it
 * to -1 once the child is reaped, after which both do nothing.
 */
#include "server_process.hpp"

#include "fixtures.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace bench {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Binding to port 0 lets the kernel pick an unused port, read back with getsockname; the socket is
// then closed and only the number is passed to the server.
unsigned short free_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error(std::string("cannot find a free port: ") + std::strerror(errno));
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

// A successful connect means the server is listening; nothing is sent before the socket is closed.
bool accepts_connections(unsigned short port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd); // the server closes a connection that sends nothing without a word
    return connected;
}

std::string read_or_empty(const fs::path& file) {
    std::error_code ec;
    return fs::exists(file, ec) ? read_file(file) : std::string();
}

// Finds a line like "VmRSS:   1234 kB" and returns 1234, since atol skips the blanks and stops at
// " kB". The ':' check keeps a name from matching a longer field with the same start. Returns 0 if
// the field or the process is missing.
long status_field_kib(pid_t pid, std::string_view name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':') {
            return std::atol(line.c_str() + name.size() + 1);
        }
    }
    return 0;
}

} // namespace

server_process::server_process(const fs::path& binary, const server_folders& folders,
                               const std::vector<std::string>& wrapper,
                               const std::vector<std::pair<std::string, std::string>>& environment)
    : folders_(folders), port_(free_port()) {
    std::vector<std::string> command = wrapper;
    command.insert(command.end(), {binary.string(), "--data-dir", folders.data.string(), "--port",
                                   std::to_string(port_)});
    const fs::path out_file = folders.files / "server.out";
    const fs::path err_file = folders.files / "server.err";
    // Taken before fork so the child can tell whether it was already orphaned before its death
    // signal was set.
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ < 0) {
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (pid_ == 0) {
        // The server must not outlive an interrupted benchmark.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died between fork and prctl, no signal will come, so the child exits
        // instead; 126 marks a setup failure and 127 a failed exec.
        if (::getppid() != parent || ::chdir(folders.page.c_str()) != 0) {
            ::_exit(126);
        }
        const int out = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) {
            ::_exit(126);
        }
        ::setenv("HOME", folders.home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folders.home / ".config").c_str(), 1);
        for (const auto& [name, value] : environment) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        // argv points into `command`, which stays alive until exec replaces the process.
        std::vector<char*> argv;
        for (std::string& word : command) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }

    // Polls every 5 ms for up to 60 s; an early exit throws with the server's stderr.
    const auto give_up = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < give_up) {
        if (!running()) {
            throw std::runtime_error("the server exited at start: " + errors());
        }
        const std::string printed = output();
        const auto lines = std::count(printed.begin(), printed.end(), '\n');
        // Ready means at least two printed lines and an accepting port; the printed address must
        // name this port, which catches a server listening elsewhere.
        if (lines >= 2 && accepts_connections(port_)) {
            if (printed.find("http://localhost:" + std::to_string(port_)) == std::string::npos) {
                stop();
                throw std::runtime_error("the server names another address: " + printed);
            }
            return;
        }
        std::this_thread::sleep_for(5ms);
    }
    stop();
    throw std::runtime_error("the server did not accept connections on port " +
                             std::to_string(port_));
}

server_process::~server_process() {
    stop();
}

// waitpid with WNOHANG reaps the child if it has exited; pid_ then becomes -1 and later calls
// return false without waiting.
bool server_process::running() {
    if (pid_ <= 0) {
        return false;
    }
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

memory_use server_process::memory() const {
    return {status_field_kib(pid_, "VmRSS"), status_field_kib(pid_, "VmHWM")};
}

cpu_use server_process::cpu() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name, which may hold spaces, start after its last ')'.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    const auto tick = 1.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
    cpu_use use;
    // Counting from 3, the state field right after the name, fields 14 and 15 are utime and stime
    // in clock ticks, turned into seconds with sysconf(_SC_CLK_TCK).
    for (int index = 3; fields >> field && index <= 15; ++index) {
        if (index == 14) {
            use.user_seconds = std::stod(field) * tick;
        } else if (index == 15) {
            use.system_seconds = std::stod(field) * tick;
        }
    }
    return use;
}

std::string server_process::output() const {
    return read_or_empty(folders_.files / "server.out");
}

std::string server_process::errors() const {
    return read_or_empty(folders_.files / "server.err");
}

// Gives the server 10 s to exit on SIGTERM, polling every 2 ms, then kills it and waits for it so
// no zombie remains; once pid_ is -1 a further call returns at once.
void server_process::stop() {
    if (pid_ <= 0) {
        return;
    }
    ::kill(pid_, SIGTERM);
    const auto give_up = std::chrono::steady_clock::now() + 10s;
    while (running() && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(2ms);
    }
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

} // namespace bench
