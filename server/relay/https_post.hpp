// One POST over HTTPS (or plain HTTP to a local stand-in) with libcurl, certificate
// verification on.
#pragma once

#include "relay/provider_calls.hpp"

#include <chrono>
#include <cstddef>
#include <stdexcept>

namespace quillora {

// Thrown when the deadline passes before the whole answer has arrived.
struct provider_timeout : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Sends the call and waits until `deadline` at most for the whole answer, or for its first
// `body_limit` bytes: then it stops reading and returns them, marked as cut short. Throws
// provider_timeout when the deadline passes, and std::runtime_error with curl's error text
// (the key masked) when no answer arrives for another reason.
provider_answer https_post(const provider_call& call,
                           std::chrono::steady_clock::time_point deadline,
                           std::size_t body_limit = provider_answer_bytes);

} // namespace quillora
