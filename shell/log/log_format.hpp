// The log line: [YYYY-MM-DD][HH:MM:SS][target][LEVEL] message, with the time in UTC.
#pragma once

#include <memory>
#include <spdlog/formatter.h>
#include <spdlog/logger.h>
#include <string_view>

namespace quillora::shell {

// The level's name as written: ERROR, WARN, INFO, DEBUG or TRACE.
std::string_view level_name(spdlog::level::level_enum level);

std::unique_ptr<spdlog::formatter> make_line_formatter();

// Gives `logger` the line format and the INFO filter, and writes every record through at once
// so that nothing is lost when the process is killed.
void apply_log_settings(spdlog::logger& logger);

} // namespace quillora::shell
