// The application: one instance per user session (a second launch brings the running window to
// the front and ends), its window, the logging facility, the data server's slot, and every way
// the application ends (window closed, Quit, SIGINT, SIGTERM, SIGHUP), each stopping the server.
#pragma once

#include "app/command_line.hpp"
#include "log/app_log.hpp"
#include "supervisor/main_loop_timer.hpp"
#include "supervisor/server_process.hpp"
#include "supervisor/start_procedure.hpp"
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
    void on_server_answered(const server_start& start);
    void fail(const std::string& message);
    void show_error(const std::string& headline, const std::string& what_failed);
    void note(const std::string& message);
    void quit();
    void on_window_destroyed();
    unsigned short port() const;

    shell_options options_;
    std::unique_ptr<GtkApplication, decltype(&g_object_unref)> gtk_;
    server_process server_;
    main_loop_timer probe_timer_;
    std::unique_ptr<app_log> log_;
    std::string log_failure_;
    std::unique_ptr<main_window> window_;
    bool window_gone_ = false;
    int exit_status_ = 0;
};

} // namespace quillora::shell
