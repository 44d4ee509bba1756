// The data server's start-up, from the command line to serving.
#pragma once

namespace quillora {

// Chooses and creates the data directory, prints the two start lines, listens on
// 127.0.0.1 and serves until killed. Returns the process's exit status on failure.
int run_server(int argc, const char* const argv[]);

} // namespace quillora
