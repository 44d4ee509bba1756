// One POST over HTTPS (or plain HTTP to a local stand-in) with libcurl, certificate
// verification on.
#pragma once

#include "relay/provider_calls.hpp"

#include <chrono>

namespace quillora {

// Sends the call and waits at most `limit` for the whole answer. Throws std::runtime_error
// with curl's error text (the key masked) when no answer arrives.
provider_answer https_post(const provider_call& call, std::chrono::seconds limit);

} // namespace quillora
