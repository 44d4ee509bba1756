#include "app/application.hpp"

#include "app/identity.hpp"
#include "paths/platform_paths.hpp"
#include "window/error_page.hpp"
#include "window/window_state.hpp"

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

application::application(shell_options options)
    : options_(options),
      gtk_(gtk_application_new(std::string(identifier).c_str(), G_APPLICATION_DEFAULT_FLAGS),
           g_object_unref) {
    g_signal_connect(gtk_.get(), "activate", G_CALLBACK(on_activate), this);
}

application::~application() {
    server_.stop();
}

int application::run(const char* program_name) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        g_unix_signal_add(
            signal,
            [](gpointer self) {
                static_cast<application*>(self)->quit();
                return G_SOURCE_REMOVE;
            },
            this);
    }
    // Our own options are read already; GApplication sees only the program's name, so it
    // neither refuses them nor forwards them to a running instance.
    char* arguments[] = {const_cast<char*>(program_name), nullptr};
    const int status = g_application_run(G_APPLICATION(gtk_.get()), 1, arguments);
    server_.stop();
    return status != 0 ? status : exit_status_;
}

unsigned short application::port() const {
    return options_.port.value_or(default_port);
}

// Runs in the first instance at its start, and again whenever the application is launched
// while it runs.
void application::on_activate(GtkApplication*, gpointer self) {
    auto* app = static_cast<application*>(self);
    if (app->window_) {
        app->window_->present();
    } else {
        app->open_window();
    }
}

void application::open_window() {
    try {
        log_ = std::make_unique<app_log>(log_folder());
        log_->capture_glib_records();
    } catch (const std::exception& error) {
        log_failure_ = error.what();
    }
    const fs::path state_file = window_state_file_in(support_folder());
    const std::optional<window_state> stored = remembered_window_state(state_file);
    window_ = std::make_unique<main_window>(
        gtk_.get(), window_hooks{[this] { on_window_destroyed(); }, [this] { quit(); }},
        icon_folder(), window_memory{stored, state_file, [this](const std::string& problem) {
                                         note("Window state not saved: " + problem);
                                     }});
    window_->show();
    if (!log_) {
        fail("Failed to setup app: " + log_failure_);
        return;
    }
    start_server_and_probe();
}

// A state that can't be read is passed over: the window opens in its default size.
std::optional<window_state> application::remembered_window_state(const fs::path& file) {
    try {
        return read_window_state(file);
    } catch (const std::exception& error) {
        note(std::string("Window state ignored: ") + error.what());
        return std::nullopt;
    }
}

// The window is up and answers while the server starts: the probe waits on the event loop.
void application::start_server_and_probe() {
    std::vector<std::string> server_arguments;
    if (options_.port) {
        server_arguments = {"--port", std::to_string(*options_.port)};
    }
    try {
        start_server(
            server_arguments, server_,
            system_io(
                port(), [this](const std::string& message) { log_->info(message); }, probe_timer_),
            [this](const server_start& start) { on_server_answered(start); });
    } catch (const fatal_error& error) {
        fail(error.what());
    }
}

void application::on_server_answered(const server_start& start) {
    if (start.ready) {
        window_->load_page(page_address(port()));
    } else {
        show_error("The data server did not start",
                   "The data server " + start.program.string() +
                       " did not accept connections on 127.0.0.1:" + std::to_string(port()) +
                       " within 5 seconds.");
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

// A problem the application works around: in the log when there is one, else on standard error.
void application::note(const std::string& message) {
    if (log_) {
        log_->info(message);
    } else {
        std::cerr << message << std::endl;
    }
}

void application::quit() {
    if (window_ && !window_gone_) {
        window_->destroy();
    } else {
        g_application_quit(G_APPLICATION(gtk_.get()));
    }
}

void application::on_window_destroyed() {
    window_gone_ = true;
    probe_timer_.cancel();
    server_.stop();
    g_application_quit(G_APPLICATION(gtk_.get()));
}

} // namespace quillora::shell
