#include "app/application.hpp"

#include "app/identity.hpp"
#include "app/shell_settings.hpp"
#include "paths/platform_paths.hpp"
#include "supervisor/free_port.hpp"
#include "supervisor/random_token.hpp"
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
    stop_server();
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
    stop_server();
    return status != 0 ? status : exit_status_;
}

// The command line's port, else the one the user chose when the usual port was taken, else
// the usual one.
unsigned short application::first_port() {
    if (options_.port) {
        return *options_.port;
    }
    try {
        return read_remembered_port(shell_settings_file_in(support_folder()))
            .value_or(default_port);
    } catch (const std::exception& error) {
        note(std::string("Shell settings ignored: ") + error.what());
        return default_port;
    }
}

void application::stop_server() {
    if (server_) {
        server_->stop();
    }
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
        gtk_.get(),
        window_hooks{[this] { on_window_destroyed(); }, [this] { quit(); },
                     [this] { open_log_folder(); }},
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
    try {
        server_ = std::make_unique<server_supervisor>(
            [this](const std::string& message) { log_->info(message); },
            [this](const std::string& line) { log_->server_line(line); }, server_events());
    } catch (const std::exception& error) {
        fail(std::string("failed to start Python server: ") + error.what());
        return;
    }
    server_->start(first_port());
}

supervisor_events application::server_events() {
    return {
        [this](unsigned short port) { on_server_ready(port); },
        [this](unsigned short port) { on_port_taken(port); },
        [this](const std::string& headline, const std::string& what_failed) {
            show_error(headline, what_failed);
        },
        [this](const std::string& message) { fail(message); },
    };
}

// A server started again on the same port serves the page already shown, which reconnects by
// itself; only a first start or a new port loads the page.
void application::on_server_ready(unsigned short port) {
    if (page_port_ != port) {
        page_port_ = port;
        window_->load_page(page_address(port));
    }
}

void application::on_port_taken(unsigned short port) {
    log_->info("Port " + std::to_string(port) + " is taken by another program");
    show_error("Quillora's port is in use",
               "Another program is using port " + std::to_string(port) +
                   " on this computer, so Quillora's data server can't start there. Quillora can "
                   "start it on a free port instead and use that port from now on.",
               "Start on a free port", [this] { start_on_free_port(); });
}

void application::start_on_free_port() {
    unsigned short port = 0;
    try {
        port = free_loopback_port();
    } catch (const std::exception& error) {
        show_error("Quillora's port is in use", error.what());
        return;
    }
    const fs::path settings = shell_settings_file_in(support_folder());
    try {
        remember_port(settings, port);
        log_->info("Data server port set to " + std::to_string(port) + " in " + settings.string());
    } catch (const std::exception& error) {
        note(std::string("Port choice not saved: ") + error.what());
    }
    server_->start(port);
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

void application::show_error(const std::string& headline, const std::string& what_failed,
                             const std::string& offer, std::function<void()> offer_taken) {
    const fs::path log_file = log_ ? log_->file() : log_file_in(log_folder());
    std::string nonce;
    try {
        nonce = random_token(16);
    } catch (const std::exception&) {
        // Without a nonce the page's script can't run: the page is shown without its button.
        offer_taken = nullptr;
    }
    page_port_.reset();
    const std::string html =
        error_page_html({headline, what_failed, log_file, offer_taken ? offer : "", nonce});
    window_->show_error_page(
        html,
        [this, what_failed] {
            if (log_) {
                log_->info("Error page shown: " + what_failed);
            }
        },
        std::move(offer_taken));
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

// The folder, not the file: opening the file would hand it to a text editor that may change it;
// in the folder the user can copy Quillora.log or attach it to a report as it is.
void application::open_log_folder() {
    const fs::path folder = log_ ? log_->file().parent_path() : log_folder();
    const std::unique_ptr<gchar, decltype(&g_free)> uri(
        g_filename_to_uri(folder.c_str(), nullptr, nullptr), g_free);
    GError* raw_error = nullptr;
    if (uri && g_app_info_launch_default_for_uri(uri.get(), nullptr, &raw_error)) {
        return;
    }
    const std::unique_ptr<GError, decltype(&g_error_free)> error(raw_error, g_error_free);
    note("Log folder not opened: " + folder.string() + ": " +
         (error ? error->message : "not an absolute path"));
}

void application::on_window_destroyed() {
    window_gone_ = true;
    stop_server();
    g_application_quit(G_APPLICATION(gtk_.get()));
}

} // namespace quillora::shell
