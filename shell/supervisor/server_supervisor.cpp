#include "supervisor/server_supervisor.hpp"

#include "app/identity.hpp"
#include "supervisor/child_process.hpp"
#include "supervisor/random_token.hpp"

#include <sys/wait.h>
#include <utility>

namespace quillora::shell {

namespace {

// The name of the variable the data server reads its secret from; never on the command line,
// which every user of the computer can read.
constexpr const char* launch_secret_variable = "QUILLORA_LAUNCH_SECRET";

std::vector<std::string> arguments_for(unsigned short port) {
    if (port == default_port) {
        return {};
    }
    return {"--port", std::to_string(port)};
}

} // namespace

server_supervisor::server_supervisor(log_sink log, line_sink server_output,
                                     supervisor_events events)
    : log_(std::move(log)), server_output_(std::move(server_output)), events_(std::move(events)),
      secret_(random_token()) {}

std::string server_supervisor::where() const {
    return "Port " + std::to_string(port_) + " on 127.0.0.1";
}

void server_supervisor::start(unsigned short port) {
    stop();
    port_ = port;
    launch();
}

void server_supervisor::stop() {
    probe_timer_.cancel();
    request_.cancel();
    proved_ = false;
    slot_.stop();
}

void server_supervisor::launch() {
    proved_ = false;
    const server_launch launch{
        arguments_for(port_),
        {{launch_secret_variable, secret_}},
        [this](std::uint32_t pid, int wait_status) { on_end(pid, wait_status); },
        server_output_,
    };
    try {
        start_server(launch, slot_, system_io(port_, secret_, log_, probe_timer_, request_),
                     [this](const server_start& start) { on_answered(start); });
    } catch (const fatal_error& error) {
        events_.fatal(error.what());
    }
}

void server_supervisor::on_answered(const server_start& start) {
    switch (start.end) {
    case probe_end::ready:
        proved_ = true;
        events_.ready(port_);
        return;
    case probe_end::foreign:
        log_(where() + " answered, but not as the data server started by this launch");
        // Ours can't listen there; it ends by itself, or here.
        slot_.stop();
        events_.port_taken(port_);
        return;
    case probe_end::gave_up:
        events_.failed("The data server did not start",
                       "The data server " + start.program.string() +
                           " did not accept connections on 127.0.0.1:" + std::to_string(port_) +
                           " within 5 seconds.");
        return;
    }
}

// Only a child still in the slot ended on its own: a stopped one was released before.
void server_supervisor::on_end(std::uint32_t pid, int wait_status) {
    if (!slot_.release(pid)) {
        return;
    }
    log_("Data server (PID " + std::to_string(pid) +
         ") ended unexpectedly: " + describe_end(wait_status));
    // A server that never proved itself is the probe's to judge, unless it said its port is
    // taken: the other program may hold only ::1, where the probe never asks, while the
    // window's localhost may lead there.
    if (!std::exchange(proved_, false)) {
        if (WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == server_port_taken_status) {
            probe_timer_.cancel();
            request_.cancel();
            events_.port_taken(port_);
        }
        return;
    }
    const std::optional<int> restart = budget_.take(restart_budget::clock::now());
    if (!restart) {
        const auto minutes =
            std::chrono::duration_cast<std::chrono::minutes>(budget_.span()).count();
        events_.failed("The data server stopped",
                       "The data server ended " + std::to_string(budget_.recent_ends()) +
                           " times within " + std::to_string(minutes) +
                           " minutes, so Quillora stopped starting it again.");
        return;
    }
    log_("Restarting the data server (" + std::to_string(*restart) + " of " +
         std::to_string(budget_.restarts()) + ")");
    launch();
}

} // namespace quillora::shell
