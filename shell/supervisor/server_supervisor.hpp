// The data server for the life of the window: started with this launch's secret, proved by the
// probe, watched for an end of its own and started again within a restart budget; stopped,
// without a restart, when the application ends.
#pragma once

#include "supervisor/main_loop_timer.hpp"
#include "supervisor/ready_request.hpp"
#include "supervisor/restart_budget.hpp"
#include "supervisor/server_process.hpp"
#include "supervisor/start_procedure.hpp"

#include <functional>
#include <string>

namespace quillora::shell {

struct supervisor_events {
    std::function<void(unsigned short port)> ready;      // our server answered on `port`
    std::function<void(unsigned short port)> port_taken; // another program holds `port`
    // The server can't be started or can't come back: what to tell the user.
    std::function<void(const std::string& headline, const std::string& what_failed)> failed;
    std::function<void(const std::string& message)> fatal; // a fatal_error's message
};

class server_supervisor {
public:
    // The shell's own records go to `log`, each line the server writes to `server_output`.
    // Throws std::runtime_error when no secret can be made.
    server_supervisor(log_sink log, line_sink server_output, supervisor_events events);
    server_supervisor(const server_supervisor&) = delete;
    server_supervisor& operator=(const server_supervisor&) = delete;
    ~server_supervisor() { stop(); }

    // Starts the server on `port`, stopping any it runs.
    void start(unsigned short port);
    // Stops the server and the probe; nothing is restarted until the next start.
    void stop();

private:
    void launch();
    void on_answered(const server_start& start);
    void on_end(std::uint32_t pid, int wait_status);
    std::string where() const;

    log_sink log_;
    line_sink server_output_;
    supervisor_events events_;
    const std::string secret_;
    unsigned short port_ = 0;
    bool proved_ = false; // the running server has answered with the secret
    server_process slot_;
    main_loop_timer probe_timer_;
    ready_request request_;
    restart_budget budget_;
};

} // namespace quillora::shell
