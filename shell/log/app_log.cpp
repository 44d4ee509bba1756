/*
 * Builds the shell's log: one spdlog logger for the app target writing to standard output and the
 * log file, plus clones of it for other targets, made on first use and sharing its sinks and
 * settings. After capture_glib_records, a process-wide GLib writer sends each record to the log
 * named in glib_records_log. The constructor creates the folder and applies the size rule before
 * the file sink opens the file. The destructor clears that pointer only while it still names this
 * log, so later records fall back to GLib's default writer.
 */
#include "log/app_log.hpp"

#include "log/log_format.hpp"
#include "log/server_lines.hpp"
#include "log/size_rule.hpp"
#include "paths/platform_paths.hpp"

#include <atomic>
#include <glib.h>
#include <mutex>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <stdexcept>

namespace quillora::shell {

namespace fs = std::filesystem;

namespace {

// GLib keeps its writer for the whole process, which may outlive the log; records after the
// log has gone take GLib's default way.
std::atomic<app_log*> glib_records_log{nullptr};

spdlog::level::level_enum spdlog_level(GLogLevelFlags level) {
    // GLib levels are bit flags; ERROR and CRITICAL both map to err, and DEBUG or any other flag
    // maps to debug, which the INFO filter drops.
    if ((level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL)) != 0) {
        return spdlog::level::err;
    }
    if ((level & G_LOG_LEVEL_WARNING) != 0) {
        return spdlog::level::warn;
    }
    if ((level & (G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO)) != 0) {
        return spdlog::level::info;
    }
    return spdlog::level::debug;
}

GLogWriterOutput write_glib_record(GLogLevelFlags level, const GLogField* fields, gsize count,
                                   gpointer) {
    // Null before any log has captured records or after it is destroyed.
    app_log* log = glib_records_log.load();
    if (log == nullptr) {
        return g_log_writer_default(level, fields, count, nullptr);
    }
    std::string domain = "glib";
    std::string_view message;
    for (gsize i = 0; i < count; ++i) {
        const std::string_view key = fields[i].key;
        const auto* value = static_cast<const char*>(fields[i].value);
        // Fields without a value are skipped.
        if (value == nullptr) {
            continue;
        }
        // A negative length marks a NUL-terminated string; otherwise the given length is used as
        // is.
        const std::size_t length =
            fields[i].length < 0 ? std::char_traits<char>::length(value) : fields[i].length;
        if (key == "GLIB_DOMAIN") {
            domain.assign(value, length);
        } else if (key == "MESSAGE") {
            message = std::string_view(value, length);
        }
    }
    // The domain defaults to "glib", and a record with no MESSAGE field is logged with empty text.
    log->for_target(domain).log(spdlog_level(level), message);
    return G_LOG_WRITER_HANDLED;
}

} // namespace

app_log::app_log(const fs::path& folder) : file_(log_file_in(folder)) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        throw std::runtime_error("cannot create the log folder " + folder.string() + ": " +
                                 ec.message());
    }
    apply_size_rule(file_);
    try {
        // spdlog reports a file it can't open with spdlog_ex, rethrown below naming the file.
        const auto to_file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file_.string());
        const auto to_stdout = std::make_shared<spdlog::sinks::stdout_sink_mt>();
        app_ = std::make_shared<spdlog::logger>(std::string(app_target),
                                                spdlog::sinks_init_list{to_stdout, to_file});
    } catch (const spdlog::spdlog_ex& error) {
        throw std::runtime_error("cannot open the log file " + file_.string() + ": " +
                                 error.what());
    }
    apply_log_settings(*app_);
}

app_log::~app_log() {
    app_log* self = this;
    // Clears the pointer only if it still holds this log, so a newer log that has taken over keeps
    // its records.
    glib_records_log.compare_exchange_strong(self, nullptr);
    app_->flush();
}

void app_log::server_line(const std::string& line) {
    // Routine request lines are dropped; every other server line is kept under the server target.
    if (!is_routine_request_line(line)) {
        for_target(std::string(server_target)).info(line);
    }
}

void app_log::capture_glib_records() {
    glib_records_log.store(this);
    // GLib accepts a writer only once per process.
    static std::once_flag writer_set;
    // The writer is installed once per process; a later log only swaps the pointer it reads.
    std::call_once(writer_set, [] { g_log_set_writer_func(write_glib_record, nullptr, nullptr); });
}

spdlog::logger& app_log::for_target(const std::string& target) {
    // The GLib writer may call this from whatever thread logs, so the map is guarded.
    const std::lock_guard guard(others_lock_);
    auto& logger = others_[target];
    if (!logger) {
        // The clone shares the app logger's sinks, format and level, differing only in its name.
        logger = app_->clone(target);
    }
    return *logger;
}

} // namespace quillora::shell
