// The shell's logging facility: standard output and Quillora.log, INFO filter, for the shell's
// own records (target "app_lib") and for the records of GLib, GTK and WebKit.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <spdlog/logger.h>
#include <string>
#include <string_view>

namespace quillora::shell {

// The target existing log files and their readers know the shell's records by; keep it.
inline constexpr std::string_view app_target = "app_lib";
// The target of the lines the data server writes to its standard output and error.
inline constexpr std::string_view server_target = "server";

class app_log {
public:
    // Creates `folder` with any missing parents, applies the size rule to the log file and
    // opens it for appending; throws std::runtime_error naming the path that failed.
    explicit app_log(const std::filesystem::path& folder);
    app_log(const app_log&) = delete;
    app_log& operator=(const app_log&) = delete;
    ~app_log();

    const std::filesystem::path& file() const { return file_; }

    void info(const std::string& message) { app_->info(message); }
    void error(const std::string& message) { app_->error(message); }
    // A line of the data server's own output, kept as it was written unless it only records a
    // request answered well.
    void server_line(const std::string& line);

    // Sends the records of the GLib logging system (GTK, WebKit, GLib) here, each under its
    // log domain as target. Only one log may do so per process.
    void capture_glib_records();

    // The logger for records of another source, created on first use.
    spdlog::logger& for_target(const std::string& target);

private:
    std::filesystem::path file_;
    std::shared_ptr<spdlog::logger> app_;
    std::mutex others_lock_;
    std::map<std::string, std::shared_ptr<spdlog::logger>> others_;
};

} // namespace quillora::shell
