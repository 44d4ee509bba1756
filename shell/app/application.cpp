#include "app/application.hpp"

#include "app/identity.hpp"
#include "paths/platform_paths.hpp"
#include "supervisor/start_procedure.hpp"
#include "window/error_page.hpp"

#include <csignal>
#include <glib-unix.h>
#include <iostream>

namespace quillora::shell {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> icon_folder() {
    try {
        return resource_folder() / "icons";
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string page_address(unsigned short port) {
    return "http://localhost:" + std::to_string(port) + "/";
}

} // namespace

application::application(shell_options options) : options_(options) {
    window_ = std::make_unique<main_window>(
        window_hooks{[this] { on_window_destroyed(); }, [this] { quit(); }}, icon_folder());
}

application::~application() {
    server_.stop();
}

int application::run() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        g_unix_signal_add(
            signal,
            [](gpointer self) {
                static_cast<application*>(self)->quit();
                return G_SOURCE_REMOVE;
            },
            this);
    }
    window_->show();
    // The window appears before the setup holds the event loop for the probe.
    g_idle_add(
        [](gpointer self) {
            static_cast<application*>(self)->setup();
            return G_SOURCE_REMOVE;
        },
        this);
    gtk_main();
    server_.stop();
    return exit_status_;
}

unsigned short application::port() const {
    return options_.port.value_or(default_port);
}

void application::setup() {
    try {
        log_ = std::make_unique<app_log>(log_folder());
        log_->capture_glib_records();
    } catch (const std::exception& error) {
        fail(std::string("Failed to setup app: ") + error.what());
        return;
    }
    std::vector<std::string> server_arguments;
    if (options_.port) {
        server_arguments = {"--port", std::to_string(*options_.port)};
    }
    try {
        const server_start start = start_server(
            server_arguments, server_,
            system_io(port(), [this](const std::string& message) { log_->info(message); }));
        if (start.ready) {
            window_->load_page(page_address(port()));
        } else {
            show_error("The data server did not start",
                       "The data server " + start.program.string() +
                           " did not accept connections on 127.0.0.1:" + std::to_string(port()) +
                           " within 5 seconds.");
        }
    } catch (const fatal_error& error) {
        fail(error.what());
    }
}

// A start-up failure ends the application; its message is shown in the window first, since a
// desktop application usually has no terminal to print it to.
void application::fail(const std::string& message) {
    std::cerr << message << std::endl;
    if (log_) {
        log_->error(message);
    }
    exit_status_ = 1;
    show_error("Quillora could not start", message);
}

void application::show_error(const std::string& headline, const std::string& what_failed) {
    const fs::path log_file = log_ ? log_->file() : log_file_in(log_folder());
    window_->show_error_page(error_page_html({headline, what_failed, log_file}),
                             [this, what_failed] {
                                 if (log_) {
                                     log_->info("Error page shown: " + what_failed);
                                 }
                             });
}

void application::quit() {
    if (window_gone_) {
        gtk_main_quit();
    } else {
        window_->destroy();
    }
}

void application::on_window_destroyed() {
    window_gone_ = true;
    server_.stop();
    gtk_main_quit();
}

} // namespace quillora::shell
