// The shell's command line: the port handed on to the data server, and refusals that name
// the argument.
#include "app/command_line.hpp"

#include <gtest/gtest.h>

namespace quillora::shell {
namespace {

TEST(CommandLine, ReadsThePort) {
    EXPECT_EQ(read_command_line({}).port, std::nullopt);
    EXPECT_EQ(read_command_line({"--port", "9000"}).port, 9000);
    EXPECT_EQ(read_command_line({"--port=65535"}).port, 65535);
    EXPECT_EQ(read_command_line({"--port", "1", "--port", "2"}).port, 2);
    EXPECT_TRUE(read_command_line({"--help"}).help);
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
    };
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
