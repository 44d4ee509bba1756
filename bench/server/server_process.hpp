// The built quillora-server, started on a data folder, page folder and free port of the
// benchmark's own, and stopped when the object goes away.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace bench {

struct server_folders {
    std::filesystem::path data;  // --data-dir
    std::filesystem::path page;  // working directory: the files it serves
    std::filesystem::path home;  // HOME, so no saved setting of the user is read
    std::filesystem::path files; // where its standard output and error go
};

struct memory_use {
    long rss_kib = 0;  // VmRSS: resident now
    long peak_kib = 0; // VmHWM: highest resident since start
};

struct cpu_use {
    double user_seconds = 0;
    double system_seconds = 0;
};

class server_process {
public:
    // Waits until the server has printed its two lines and accepts connections. `wrapper`
    // is an optional command the server runs under (e.g. a profiler); `environment` holds
    // variables set for the server alone (name, value).
    server_process(const std::filesystem::path& binary, const server_folders& folders,
                   const std::vector<std::string>& wrapper,
                   const std::vector<std::pair<std::string, std::string>>& environment = {});
    server_process(const server_process&) = delete;
    server_process& operator=(const server_process&) = delete;
    ~server_process();

    unsigned short port() const { return port_; }
    pid_t pid() const { return pid_; }
    bool running();
    memory_use memory() const;
    // CPU time the server has used so far.
    cpu_use cpu() const;
    std::string output() const;
    std::string errors() const;
    void stop();

private:
    server_folders folders_;
    unsigned short port_ = 0;
    pid_t pid_ = -1;
};

} // namespace bench
