// The shell's command line: `--port N` (also `--port=N`), `--version` and `--help`.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillora::shell {

struct shell_options {
    // The data server's port; when absent the server is started with no arguments and
    // listens on its default port.
    std::optional<unsigned short> port;
    bool help = false;
    bool version = false;
};

// Reads the arguments after the program name; throws std::invalid_argument naming the
// offending argument.
shell_options read_command_line(const std::vector<std::string>& arguments);

std::string usage_text();

// "Quillora <version>" and a line end: what --version prints.
std::string version_text();

} // namespace quillora::shell
