// One HTTPS request with libcurl, certificate verification on: a POST to an AI provider or a
// GET of a catalogue's image. Plain HTTP is taken too, for the local stand-ins of tests.
#pragma once

#include "relay/provider_calls.hpp"

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace quillora {

// Thrown when the deadline passes before the whole answer has arrived.
struct https_timeout : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Sends the call and waits until `deadline` at most for the whole answer, or for its first
// `body_limit` bytes: then it stops reading and returns them, marked as cut short. Throws
// https_timeout when the deadline passes, and std::runtime_error with curl's error text
// (the key masked) when no answer arrives for another reason.
provider_answer https_post(const provider_call& call,
                           std::chrono::steady_clock::time_point deadline,
                           std::size_t body_limit = provider_answer_bytes);

// GETs `url` in the same way; redirects are answers like any other, never followed. The
// error texts are curl's own, for the caller to say what was asked.
provider_answer https_get(const std::string& url, std::chrono::steady_clock::time_point deadline,
                          std::size_t body_limit);

} // namespace quillora
