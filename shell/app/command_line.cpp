/*
 * Turns the arguments after the program name into shell_options in one pass from left to right,
 * and builds the texts that --help and --version print. Each known flag sets one field, a repeated
 * --port keeps the last value, and anything else throws std::invalid_argument, so the caller can
 * print the message followed by the usage.
 */
#include "app/command_line.hpp"

#include "app/identity.hpp"

#include <charconv>
#include <stdexcept>

namespace quillora::shell {

namespace {

unsigned short port_number(const std::string& text) {
    unsigned int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars must take the whole text, so "80x" stops at 'x' and is refused; a sign or empty
    // text fails to parse, "0" fails the zero test, and "70000" parses but fails the range test.
    if (ec != std::errc{} || end != text.data() + text.size() || value == 0 || value > 65535) {
        throw std::invalid_argument("invalid port '" + text +
                                    "': expected a whole number from 1 to 65535");
    }
    return static_cast<unsigned short>(value);
}

} // namespace

shell_options read_command_line(const std::vector<std::string>& arguments) {
    shell_options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "-h" || argument == "--help") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--port") {
            // Checked before ++i so that "--port" given last never reads past the end of the
            // vector.
            if (i + 1 == arguments.size()) {
                throw std::invalid_argument("--port needs a value");
            }
            options.port = port_number(arguments[++i]);
        } else if (argument.starts_with("--port=")) {
            // 7 is the length of "--port=", so "--port=9000" passes "9000"; "--port=" alone passes
            // empty text, which port_number refuses.
            options.port = port_number(argument.substr(7));
        } else {
            throw std::invalid_argument("unknown argument '" + argument + "'");
        }
    }
    return options;
}

std::string usage_text() {
    return "Usage: quillora [--port N] [--version] [--help]\n"
           "  --port N    the data server's port on 127.0.0.1 (default " +
           std::to_string(default_port) +
           ")\n"
           "  --version   the version, then exit\n"
           "  -h, --help  this text\n";
}

std::string version_text() {
    return std::string(product_name) + " " + std::string(version) + "\n";
}

} // namespace quillora::shell
