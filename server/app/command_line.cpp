#include "app/command_line.hpp"

#include <boost/program_options.hpp>
#include <iostream>

namespace quillora {

namespace po = boost::program_options;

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
        po::store(po::command_line_parser(argc, argv)
                      .options(options)
                      .style(style)
                      .allow_unregistered()
                      .run(),
                  values);
        po::notify(values);
    } catch (const po::error& error) {
        usage(std::cerr);
        std::cerr << "quillora-server: error: " << error.what() << "\n";
        return {std::nullopt, 2};
    }
    if (values.count("help") != 0) {
        usage(std::cout);
        return {std::nullopt, 0};
    }
    command_line parsed;
    if (values.count("data-dir") != 0 && !values["data-dir"].as<std::string>().empty()) {
        parsed.data_dir = values["data-dir"].as<std::string>();
    }
    parsed.port = values["port"].as<unsigned short>();
    return {parsed, 0};
}

} // namespace quillora
