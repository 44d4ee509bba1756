// The application: the window, the logging facility, the data server's slot, and every way
// the application ends (window closed, Quit, SIGINT, SIGTERM, SIGHUP), each stopping the server.
#pragma once

#include "app/command_line.hpp"
#include "log/app_log.hpp"
#include "supervisor/server_process.hpp"
#include "window/main_window.hpp"

#include <memory>
#include <string>

namespace quillora::shell {

class application {
public:
    // Needs GTK initialised.
    explicit application(shell_options options);
    application(const application&) = delete;
    application& operator=(const application&) = delete;
    ~application();

    // Shows the window, runs the setup once the event loop runs, and returns the exit status
    // when the application has ended.
    int run();

private:
    void setup();
    void fail(const std::string& message);
    void show_error(const std::string& headline, const std::string& what_failed);
    void quit();
    void on_window_destroyed();
    unsigned short port() const;

    shell_options options_;
    server_process server_;
    std::unique_ptr<app_log> log_;
    std::unique_ptr<main_window> window_;
    bool window_gone_ = false;
    int exit_status_ = 0;
};

} // namespace quillora::shell
