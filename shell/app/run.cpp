/*
 * Runs the process: strips GTK's own options, reads the shell's, answers --help or --version
 * without opening a display, then opens the display and runs the application until it ends. Status
 * 2 means a bad command line; 1 means no display or a failed application.
 */
#include "app/run.hpp"

#include "app/application.hpp"
#include "app/command_line.hpp"
#include "app/identity.hpp"
#include "window/rasterizer_choice.hpp"

#include <gtk/gtk.h>
#include <iostream>
#include <stdexcept>

namespace quillora::shell {

int run(int argc, char** argv) {
    // GTK's own options (--display, ...) first, without opening a display yet.
    gtk_parse_args(&argc, &argv);
    shell_options options;
    try {
        // argv + 1 skips the program name; gtk_parse_args has already removed the options GTK
        // recognised.
        options = read_command_line(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& error) {
        std::cerr << "quillora: " << error.what() << "\n" << usage_text();
        return 2;
    }
    if (options.help) {
        std::cout << usage_text();
        return 0;
    }
    if (options.version) {
        std::cout << version_text();
        return 0;
    }
    g_set_application_name(std::string(product_name).c_str());
    choose_rasterizer();
    if (!gtk_init_check(&argc, &argv)) {
        std::cerr << "quillora: cannot open a display (is DISPLAY or WAYLAND_DISPLAY set?)\n";
        return 1;
    }
    // Building or running the application can throw; the error is printed and the process exits
    // with 1.
    try {
        application app(options);
        return app.run(argv[0]);
    } catch (const std::exception& error) {
        std::cerr << "running the application failed: " << error.what() << std::endl;
        return 1;
    }
}

} // namespace quillora::shell
