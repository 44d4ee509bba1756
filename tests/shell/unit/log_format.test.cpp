// The log line, its UTC time stamps and the INFO filter, through a sink of the test's own.
#include "log/log_format.hpp"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <sstream>

namespace quillora::shell {
namespace {

using namespace std::chrono;

// Builds a record by hand with the given time, level and target (the logger's name) and runs it
// through the shell's line formatter; the result includes the trailing newline.
std::string line_at(sys_seconds time, spdlog::level::level_enum level, const std::string& target,
                    const std::string& message) {
    // The empty braces are the source location, so the record carries no file or line.
    const spdlog::details::log_msg record(time, {}, target, level, message);
    spdlog::memory_buf_t line;
    make_line_formatter()->format(record, line);
    return fmt::to_string(line);
}

// The local zone must not matter: stamps are UTC.
class zone_two_hours_east : public ::testing::Test {
protected:
    // Saves TZ before replacing it so that TearDown can restore it; an unset TZ is saved as an
    // empty optional.
    void SetUp() override {
        if (const char* zone = std::getenv("TZ")) {
            saved_ = zone;
        }
        ::setenv("TZ", "XST-2", 1);
        ::tzset();
    }
    // Puts the saved TZ back, or unsets it if there was none, and calls tzset so that later tests
    // see the zone they started with.
    void TearDown() override {
        saved_ ? ::setenv("TZ", saved_->c_str(), 1) : ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(zone_two_hours_east, LinesCarryUtcDateTimeTargetAndLevel) {
    // With TZ at XST-2 the local time is 15:45:07, so an expected 13:45:07 shows that the stamp is
    // UTC.
    const sys_seconds example = sys_days{2025y / 1 / 31} + 13h + 45min + 7s;
    EXPECT_EQ(line_at(example, spdlog::level::info, "app_lib", "Server ready after 300ms"),
              "[2025-01-31][13:45:07][app_lib][INFO] Server ready after 300ms\n");

    // 00:30 local time two hours east of UTC is 22:30 of the day before in UTC.
    const sys_seconds half_past_midnight_local = sys_days{2025y / 3 / 1} + 30min - 2h;
    EXPECT_EQ(line_at(half_past_midnight_local, spdlog::level::info, "app_lib", "m"),
              "[2025-02-28][22:30:00][app_lib][INFO] m\n");

    // One second before the new year: a stamp taken in local time would already read 2025-01-01
    // 00:59:59.
    const sys_seconds time = sys_days{2024y / 12 / 31} + 23h + 59min + 59s;
    // Critical has no level name of its own and is printed as ERROR, the same as err.
    const struct {
        spdlog::level::level_enum level;
        const char* name;
    } levels[] = {{spdlog::level::err, "ERROR"},   {spdlog::level::critical, "ERROR"},
                  {spdlog::level::warn, "WARN"},   {spdlog::level::info, "INFO"},
                  {spdlog::level::debug, "DEBUG"}, {spdlog::level::trace, "TRACE"}};
    for (const auto& [level, name] : levels) {
        // The "{}" must come out unchanged, so the message text is not treated as a format
        // pattern.
        EXPECT_EQ(line_at(time, level, "WebKit", "text {} kept"),
                  std::string("[2024-12-31][23:59:59][WebKit][") + name + "] text {} kept\n");
    }
}

TEST(LogSettings, InfoFilterPassesErrorWarnInfoOnly) {
    std::ostringstream out;
    // The logger's name, "GLib-GIO", becomes the target field of each line.
    spdlog::logger logger("GLib-GIO", std::make_shared<spdlog::sinks::ostream_sink_st>(out));
    // Both the INFO level and the line layout come from this call, and every check below depends
    // on both.
    apply_log_settings(logger);
    logger.trace("trace");
    logger.debug("debug");
    logger.info("info");
    logger.warn("warn");
    logger.error("error");
    const std::string text = out.str();
    EXPECT_EQ(text.find("trace"), std::string::npos);
    EXPECT_EQ(text.find("debug"), std::string::npos);
    EXPECT_NE(text.find("[GLib-GIO][INFO] info\n"), std::string::npos);
    EXPECT_NE(text.find("[GLib-GIO][WARN] warn\n"), std::string::npos);
    EXPECT_NE(text.find("[GLib-GIO][ERROR] error\n"), std::string::npos);
}

} // namespace
} // namespace quillora::shell
