// The data server's command line: --data-dir PATH and --port N.
#pragma once

#include <optional>
#include <string>

namespace quillora {

struct command_line {
    std::optional<std::string> data_dir; // as given; an empty value counts as absent
    unsigned short port = 8888;
};

// What reading the command line came to: options to run with, or an exit status after
// the help text (0) or a usage error (2) has been printed.
struct command_line_result {
    std::optional<command_line> options;
    int exit_status = 0;
};

command_line_result read_command_line(int argc, const char* const argv[]);

} // namespace quillora
