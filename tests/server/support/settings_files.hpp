// Helpers for tests of the settings file, the bootstrap file and /api/config.
#pragma once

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

// Checks a 500 answer whose body is an object with the single text member `error`, and
// returns that text.
inline std::string failure_text(const http_reply& reply) {
    EXPECT_TRUE(reply.answered);
    EXPECT_EQ(reply.status, 500);
    EXPECT_EQ(reply.header("Content-Type"), "application/json");
    const auto body = nlohmann::ordered_json::parse(reply.body, nullptr, false);
    EXPECT_TRUE(body.is_object() && body.size() == 1 && body.contains("error") &&
                body["error"].is_string())
        << reply.body;
    return body.is_object() ? body.value("error", "") : "";
}

} // namespace quillora::testing
