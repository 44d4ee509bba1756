// What the server answers and prints, as the tests expect it byte for byte.
#pragma once

#include "server_process.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace quillora::testing {

inline const std::string books_header =
    "title,author,year,my_rating,date_finished,recommended_by,id,summary_path\r\n";
inline const std::string movies_header =
    "title,director,year,my_rating,date_watched,recommended_by,id,summary_path\r\n";

// The sync tool's ignore file the server writes into a data folder that has none.
inline const std::string sync_ignore_text =
    "// Quillora: temporary files of a write in progress are never synchronised.\n"
    "(?d).*.quillora-tmp-*\n";

// The answer of every request that changed data.
inline const std::string success = R"({"success": true})";

// The server's two start-up lines on standard output.
inline std::string start_lines(unsigned short port, const std::string& data_dir) {
    return "\xF0\x9F\x8D\xB7 Quillora running at http://localhost:" + std::to_string(port) +
           "\n\xF0\x9F\x93\x81 Data directory: " + data_dir + "\n";
}

inline std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Checks a 500 answer whose body is an object with the single text member `error`, and
// returns that text.
inline std::string expect_failure(const http_reply& reply) {
    EXPECT_TRUE(reply.answered);
    EXPECT_EQ(reply.status, 500);
    EXPECT_EQ(reply.header("Content-Type"), "application/json");
    const auto body = nlohmann::ordered_json::parse(reply.body, nullptr, false);
    EXPECT_TRUE(body.is_object() && body.size() == 1 && body.contains("error") &&
                body["error"].is_string())
        << reply.body;
    return body.is_object() ? body.value("error", "") : "";
}

// The `error` text of the AI relay's failure answer: status 500 and an object with the text,
// its code and the provider asked (and a refusal's status).
inline std::string expect_relay_failure(const http_reply& reply) {
    EXPECT_TRUE(reply.answered);
    EXPECT_EQ(reply.status, 500);
    const auto body = nlohmann::ordered_json::parse(reply.body, nullptr, false);
    EXPECT_TRUE(body.is_object() && body.contains("error") && body["error"].is_string() &&
                body.contains("code") && body.contains("provider"))
        << reply.body;
    return body.is_object() ? body.value("error", "") : "";
}

} // namespace quillora::testing
