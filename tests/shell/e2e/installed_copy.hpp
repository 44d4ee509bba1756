// A copy of the shell installed outside the build folder (by `cmake --install` or from the
// package), started as a user would start it.
#pragma once

#include "shell_process.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace quillora::shell::testing {

// Starts `shell` from `shell_program` on a free port and checks that it runs the data server of
// its own resource folder `resources`, in that folder's `frontend`. False, with the failure
// recorded, when the server did not answer within `timeout`.
inline bool starts_installed_server(shell_run& shell, const std::filesystem::path& shell_program,
                                    const std::filesystem::path& resources, seconds timeout) {
    const std::filesystem::path server_program = resources / "frontend" / "quillora-server";
    shell.start({"--port", std::to_string(free_port())}, shell_program);
    if (!shell.wait_for_log("Server ready after", timeout)) {
        ADD_FAILURE() << "the installed server never answered\n" << shell.log() << shell.errors();
        return false;
    }
    EXPECT_NE(shell.log().find("Starting Python server from: \"" + server_program.string() + "\""),
              std::string::npos)
        << shell.log();
    const auto server = shell.server_pid();
    if (!server) {
        ADD_FAILURE() << "no server process in the log\n" << shell.log();
        return false;
    }
    EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(*server) + "/cwd"),
              resources / "frontend");
    return true;
}

} // namespace quillora::shell::testing
