// Helpers for tests of the settings file, the bootstrap file and /api/config.
#pragma once

#include "expected_answers.hpp"
#include "server_process.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/stat.h>

namespace quillora::testing {

// The bootstrap file the server reads at start, below the given home folder (the fixture
// sets XDG_CONFIG_HOME to its .config).
inline std::filesystem::path bootstrap_file_in(const std::filesystem::path& home) {
    return home / ".config" / "com.quillora.mediajournal" / "config";
}

// Permission bits of a file, or 0 with a test failure when it is missing.
inline unsigned file_mode(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        ADD_FAILURE() << "missing " << file;
        return 0;
    }
    return info.st_mode & 07777;
}

// GET /api/config parsed, keeping the order of its members.
inline nlohmann::ordered_json config_of(unsigned short port) {
    const http_reply reply = get(port, "/api/config");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.header("Content-Type"), "application/json");
    return nlohmann::ordered_json::parse(reply.body, nullptr, false);
}

} // namespace quillora::testing
