// The data server's start-up, from the command line to serving.
#pragma once

namespace quillora {

// The exit status when another program listens on the port: the desktop shell, which can't
// read the server's output, offers another port on it.
inline constexpr int port_taken_status = 3;

// Chooses the data directory, takes the port on 127.0.0.1 (and on ::1 where the computer has
// it), prints the two start lines and serves until killed. Returns the process's exit status
// on failure: port_taken_status for a taken port, 1 for anything else.
int run_server(int argc, const char* const argv[]);

} // namespace quillora
