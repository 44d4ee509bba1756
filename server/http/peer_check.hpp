// Refuses requests that do not come from this server's own page: a foreign Host guards
// against DNS rebinding, a foreign Origin on a changing request against cross-site forgery.
#pragma once

#include "http/answer.hpp"

#include <optional>
#include <string>

namespace quillora {

// Why the request must be refused, or nothing when it may be served.
std::optional<std::string> refusal_reason(const request_header& request, unsigned short port);

} // namespace quillora
