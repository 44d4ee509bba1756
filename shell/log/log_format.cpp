/*
 * Formats log lines: a UTC pattern formatter whose custom %* flag writes the level in capitals
 * through level_name, and apply_log_settings, which gives a logger that formatter, the INFO
 * threshold and a flush after each record.
 */
#include "log/log_format.hpp"

#include <spdlog/pattern_formatter.h>

namespace quillora::shell {

namespace {

// spdlog's own level names are lower case and say "warning"; the log names them in capitals.
class level_name_flag final : public spdlog::custom_flag_formatter {
public:
    void format(const spdlog::details::log_msg& message, const std::tm&,
                spdlog::memory_buf_t& destination) override {
        const std::string_view name = level_name(message.level);
        destination.append(name.data(), name.data() + name.size());
    }

    std::unique_ptr<custom_flag_formatter> clone() const override {
        // The flag holds no state, so a fresh instance serves as its copy.
        return std::make_unique<level_name_flag>();
    }
};

} // namespace

std::string_view level_name(spdlog::level::level_enum level) {
    switch (level) {
    case spdlog::level::trace:
        return "TRACE";
    case spdlog::level::debug:
        return "DEBUG";
    case spdlog::level::info:
        return "INFO";
    case spdlog::level::warn:
        return "WARN";
    // Covers err, critical and off, so all three are written as ERROR.
    default:
        return "ERROR";
    }
}

std::unique_ptr<spdlog::formatter> make_line_formatter() {
    // Times in UTC and "\n" as line end, whatever the platform.
    auto formatter = std::make_unique<spdlog::pattern_formatter>(spdlog::pattern_time_type::utc,
                                                                 std::string("\n"));
    // The flag is added before set_pattern so that %* resolves; a warning from "app_lib" is
    // written as "[date][time][app_lib][WARN] text".
    formatter->add_flag<level_name_flag>('*').set_pattern("[%Y-%m-%d][%H:%M:%S][%n][%*] %v");
    return formatter;
}

void apply_log_settings(spdlog::logger& logger) {
    logger.set_formatter(make_line_formatter());
    logger.set_level(spdlog::level::info);
    // trace is the lowest level, so every record that passes the INFO filter is flushed at once.
    logger.flush_on(spdlog::level::trace);
}

} // namespace quillora::shell
