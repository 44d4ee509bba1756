// Refuses requests that do not come from this server's own page: a foreign Host guards
// against DNS rebinding, a foreign Origin on a changing request against cross-site forgery.
#pragma once

#include "http/answer.hpp"

#include <optional>
#include <string>

namespace quillora {

// Why the request is malformed (400), or nothing: a Host or Origin header given more than
// once (RFC 9112 section 3.2, RFC 6454 section 7.3). The checks below read one of them,
// while a proxy or another reader of the request might take the other.
std::optional<std::string> ambiguity_reason(const request_header& request);

// Why the request must be refused (403), or nothing when it may be served. Only meaningful
// for a request that ambiguity_reason passed.
std::optional<std::string> refusal_reason(const request_header& request, unsigned short port);

} // namespace quillora
