// The shell's command line: the port handed on to the data server, --version and --help, and
// refusals that name the argument.
#include "app/command_line.hpp"

#include "app/identity.hpp"

#include <gtest/gtest.h>
#include <regex>

namespace quillora::shell {
namespace {

TEST(CommandLine, ReadsThePort) {
    // With no arguments the port is left empty and not filled with a number.
    EXPECT_EQ(read_command_line({}).port, std::nullopt);
    EXPECT_EQ(read_command_line({"--port", "9000"}).port, 9000);
    // Both the separate form and the `=` form are read. 65535 is the highest port accepted; 65536
    // is refused in the cases below.
    EXPECT_EQ(read_command_line({"--port=65535"}).port, 65535);
    // A repeated option is not refused; the later value replaces the earlier one.
    EXPECT_EQ(read_command_line({"--port", "1", "--port", "2"}).port, 2);
    EXPECT_TRUE(read_command_line({"--help"}).help);
    EXPECT_TRUE(read_command_line({"-h"}).help);
}

TEST(CommandLine, ReadsVersion) {
    EXPECT_FALSE(read_command_line({}).version);
    EXPECT_FALSE(read_command_line({"--help"}).version);
    // --version does not stop reading, so the port given before it is still stored.
    const shell_options options = read_command_line({"--port", "9000", "--version"});
    EXPECT_TRUE(options.version);
    EXPECT_EQ(options.port, 9000);
}

TEST(CommandLine, VersionTextNamesTheProductAndTheProjectVersion) {
    // The version is the project's (CMake's project(... VERSION ...)), in its dotted form.
    EXPECT_EQ(version, QUILLORA_VERSION);
    // regex_match has to cover the whole string, so only three dot-separated numbers pass, with
    // nothing around them.
    EXPECT_TRUE(std::regex_match(std::string(version), std::regex(R"(\d+\.\d+\.\d+)"))) << version;
    EXPECT_EQ(version_text(), "Quillora " + std::string(version) + "\n");
}

TEST(CommandLine, UsageNamesEveryOption) {
    const std::string usage = usage_text();
    EXPECT_TRUE(usage.starts_with("Usage: quillora [--port N] [--version] [--help]\n")) << usage;
    // "(default 8888)" checks that the usage states which port is used when none is given.
    for (const char* option : {"--port N", "--version", "-h, --help", "(default 8888)"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

TEST(CommandLine, RefusesBadArgumentsNamingThem) {
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"--port"}, "--port needs a value"},
        {{"--port", "abc"}, "invalid port 'abc'"},
        {{"--port", "0"}, "invalid port '0'"},
        {{"--port=65536"}, "invalid port '65536'"},
        {{"--port", "80x"}, "invalid port '80x'"},
        {{"--port", "-1"}, "invalid port '-1'"},
        {{"--data-dir", "x"}, "unknown argument '--data-dir'"},
        {{"-v"}, "unknown argument '-v'"},
        {{"--version=1"}, "unknown argument '--version=1'"},
    };
    // Every case must throw std::invalid_argument with the given text in its message. Returning
    // normally is reported as a failure, and any other exception type escapes the catch and fails
    // the test.
    for (const auto& [arguments, message] : cases) {
        try {
            read_command_line(arguments);
            ADD_FAILURE() << "accepted " << arguments.back();
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace quillora::shell
