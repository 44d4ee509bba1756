// What every scenario checks of an answer, so that a broken server cannot look fast.
#pragma once

#include "loopback_client.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace bench {

using quillora::testing::http_reply;

// The answer of every request that changed data.
inline const std::string success_body = R"({"success": true})";

// Thorough check of one whole answer; returns the body size every later answer must have.
using answer_validator = std::function<std::size_t(const http_reply&)>;

// Fails the run: the server answered something else than it should.
[[noreturn]] void wrong(const std::string& what);

std::size_t count_of(std::string_view text, std::string_view needle);

// Status 200; otherwise fails with the status line and what was kept of the body.
void expect_ok(const http_reply& answer);

// Status 200, a JSON content type and a body between `open` and `close`.
void expect_json(const http_reply& answer, char open, char close);

// A JSON answer whose body must be exactly `expected`.
answer_validator exact_json(std::string expected);

} // namespace bench
