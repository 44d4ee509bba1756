/*
 * Turns the server's arguments into a command_line, or into an exit status once help or a usage
 * error has been printed. arguments_to_parse first filters argv and drops empty `--data-dir=`
 * forms that Boost would refuse. read_command_line then parses the rest with
 * Boost.Program_options, accepting unambiguous option prefixes and ignoring unknown ones.
 */
#include "app/command_line.hpp"

#include <boost/program_options.hpp>
#include <iostream>
#include <string_view>
#include <vector>

namespace quillora {

namespace po = boost::program_options;

namespace {

// `--data-dir=` (or a prefix of it) with nothing after the sign: an empty value, which
// counts as no value. Boost would reject it as a missing argument.
bool is_empty_data_dir(std::string_view argument) {
    if (!argument.starts_with("--") || !argument.ends_with('=')) {
        return false;
    }
    // The text between "--" and "=". For "--data=" (size 7), substr(2, 4) gives "data", a prefix
    // of "data-dir", so the argument is dropped; "--=" gives an empty name and is kept.
    const std::string_view name = argument.substr(2, argument.size() - 3);
    return !name.empty() && std::string_view("data-dir").starts_with(name);
}

std::vector<std::string> arguments_to_parse(int argc, const char* const argv[]) {
    std::vector<std::string> arguments;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // From a "--" on, every argument, the "--" included, is passed on unchanged.
        options_ended = options_ended || argument == "--";
        if (options_ended || !is_empty_data_dir(argument)) {
            arguments.emplace_back(argument);
        }
    }
    return arguments;
}

} // namespace

command_line_result read_command_line(int argc, const char* const argv[]) {
    po::options_description options("Options");
    options.add_options()("help,h", "show this help message and exit")(
        "data-dir", po::value<std::string>()->value_name("PATH"), "Path to data directory")(
        "port", po::value<unsigned short>()->default_value(8888)->value_name("N"),
        "Port to listen on at 127.0.0.1");
    const auto usage = [&](std::ostream& out) {
        out << "usage: quillora-server [-h] [--data-dir PATH] [--port N]\n\nQuillora Server\n\n"
            << options;
    };

    po::variables_map values;
    try {
        // Unambiguous prefixes are accepted (allow_guessing); anything unknown is ignored.
        const auto style =
            po::command_line_style::default_style | po::command_line_style::allow_guessing;
        po::store(po::command_line_parser(arguments_to_parse(argc, argv))
                      .options(options)
                      .style(style)
                      .allow_unregistered()
                      .run(),
                  values);
        po::notify(values);
    } catch (const po::error& error) {
        usage(std::cerr);
        std::cerr << "quillora-server: error: " << error.what() << "\n";
        // Status 2 with no options; the message follows the usage text.
        return {std::nullopt, 2};
    }
    if (values.count("help") != 0) {
        usage(std::cout);
        return {std::nullopt, 0};
    }
    command_line parsed;
    // A separate empty value, as in `--data-dir ""`, also leaves data_dir unset.
    if (values.count("data-dir") != 0 && !values["data-dir"].as<std::string>().empty()) {
        parsed.data_dir = values["data-dir"].as<std::string>();
    }
    // Always present: the default of 8888 fills it when --port is absent.
    parsed.port = values["port"].as<unsigned short>();
    return {parsed, 0};
}

} // namespace quillora
