#include "server_process.hpp"

#include "data_files.hpp"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quillora::testing {

namespace fs = std::filesystem;

namespace {

std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts `arguments` with the environment and working folder given, output to files.
int spawn(const std::vector<std::string>& arguments,
          const std::map<std::string, std::string>& environment, const fs::path& working_dir,
          const fs::path& out_file, const fs::path& err_file,
          std::optional<std::uint64_t> file_size_limit = std::nullopt) {
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        // The server must not outlive an interrupted test or benchmark.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent || ::chdir(working_dir.c_str()) != 0) {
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
        // Searched in PATH for a wrapper given by name.
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

} // namespace

fs::path server_binary() {
    if (const char* chosen = std::getenv("QUILLORA_TEST_SERVER"); chosen != nullptr && *chosen) {
        return chosen;
    }
    return QUILLORA_SERVER_BINARY;
}

server_process::server_process(server_options options)
    : port_(options.port ? *options.port : free_port()) {
    root_ = options.root ? *options.root : own_root_.emplace().path();
    home_ = root_ / "home";
    data_dir_ = options.data_dir.value_or(root_ / "data");
    page_dir_ = options.page_dir.value_or(root_ / "page");
    fs::create_directories(home_);
    fs::create_directories(page_dir_);
    // The server serves only the files its page folder's list names; tests that put an
    // index.html there get it served, and write their own list for anything more.
    if (!fs::exists(page_dir_ / "page-files.txt")) {
        write_file(page_dir_ / "page-files.txt", "index.html\n");
    }
    if (!options.data_dir) {
        // A journal's folder (its logs folder is enough), which the server opens at start; a
        // folder without one is only offered to setup, and nothing is written into it.
        fs::create_directories(data_dir_ / "logs");
    }
    if (options.prepare_home) {
        options.prepare_home(home_);
    }
    std::vector<std::string> arguments = options.wrapper;
    arguments.push_back(options.binary.value_or(server_binary()).string());
    if (options.arguments.empty()) {
        options.arguments = {"--data-dir", data_dir_.string(), "--port", std::to_string(port_)};
    }
    arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
    options.environment.emplace("HOME", home_.string());
    options.environment.emplace("XDG_CONFIG_HOME", (home_ / ".config").string());
    pid_ = spawn(arguments, options.environment, page_dir_, root_ / "stdout", root_ / "stderr",
                 options.file_size_limit);
    const auto give_up = std::chrono::steady_clock::now() + options.start_timeout;
    while (std::chrono::steady_clock::now() < give_up) {
        if (const int fd = connect_loopback(port_); fd >= 0) {
            ::close(fd);
            return;
        }
        if (!running()) {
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

std::chrono::duration<double> server_process::cpu_time() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; the third field starts after its last ')'. User and
    // system time are fields 14 and 15, in clock ticks.
    std::istringstream fields(text.substr(text.rfind(')') + 1));
    std::string skipped;
    for (int field = 3; field < 14; ++field) {
        fields >> skipped;
    }
    double user_ticks = 0, system_ticks = 0;
    fields >> user_ticks >> system_ticks;
    return std::chrono::duration<double>((user_ticks + system_ticks) /
                                         static_cast<double>(::sysconf(_SC_CLK_TCK)));
}

bool server_process::running() {
    if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
    }
    return pid_ > 0;
}

void server_process::stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
    }
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (running() && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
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
    return read_text(root_ / "stdout");
}
std::string server_process::errors() const {
    return read_text(root_ / "stderr");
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

} // namespace quillora::testing
