// The application: one instance per user session (a second launch brings the running window to
// the front and ends), its window, the logging facility, the data server's slot, and every way
// the application ends (window closed, Quit, SIGINT, SIGTERM, SIGHUP), each stopping the server.
#pragma once

#include "app/command_line.hpp"
#include "log/app_log.hpp"
#include "supervisor/server_supervisor.hpp"
#include "window/main_window.hpp"
#include "window/window_state.hpp"

#include <filesystem>
#include <gtk/gtk.h>
#include <memory>
#include <optional>
#include <string>

namespace quillora::shell {

class application {
public:
    // Needs GTK initialised.
    explicit application(shell_options options);
    application(const application&) = delete;
    application& operator=(const application&) = delete;
    ~application();

    // Registers the application on the session bus and runs it: the first instance opens the
    // window and starts the server, a later one asks the first to show its window. Returns the
    // exit status once the application has ended.
    int run(const char* program_name);

private:
    static void on_activate(GtkApplication*, gpointer self);
    void open_window();
    std::optional<window_state> remembered_window_state(const std::filesystem::path& file);
    void start_server_and_probe();
    supervisor_events server_events();
    void on_server_ready(unsigned short port);
    void on_port_taken(unsigned short port);
    void start_on_free_port();
    void fail(const std::string& message);
    void show_error(const std::string& headline, const std::string& what_failed,
                    const std::string& offer = {}, std::function<void()> offer_taken = nullptr);
    void note(const std::string& message);
    void quit();
    void open_log_folder();
    void on_window_destroyed();
    unsigned short first_port();
    void stop_server();

    shell_options options_;
    std::unique_ptr<GtkApplication, decltype(&g_object_unref)> gtk_;
    std::unique_ptr<app_log> log_;
    std::unique_ptr<server_supervisor> server_;
    std::optional<unsigned short> page_port_; // the port the window's page was loaded from
    std::string log_failure_;
    std::unique_ptr<main_window> window_;
    bool window_gone_ = false;
    int exit_status_ = 0;
};

} // namespace quillora::shell
