#include "http/peer_check.hpp"

#include <boost/beast/core/string.hpp>
#include <utility>

namespace quillora {

namespace {

bool is_own_authority(std::string_view authority, unsigned short port) {
    const std::string port_text = std::to_string(port);
    for (const std::string_view host : {"localhost", "127.0.0.1"}) {
        if (authority.size() == host.size() + 1 + port_text.size() &&
            boost::beast::iequals(authority.substr(0, host.size()), host) &&
            authority[host.size()] == ':' && authority.substr(host.size() + 1) == port_text) {
            return true;
        }
    }
    return false;
}

// GET, HEAD and OPTIONS are treated as read-only; every other method counts as changing.
bool may_change_data(http::verb method) {
    return method != http::verb::get && method != http::verb::head && method != http::verb::options;
}

} // namespace

std::optional<std::string> ambiguity_reason(const request_header& request) {
    for (const auto& [field, name] :
         {std::pair{http::field::host, "Host"}, std::pair{http::field::origin, "Origin"}}) {
        if (request.count(field) > 1) {
            return "request has more than one " + std::string(name) + " header";
        }
    }
    return std::nullopt;
}

std::optional<std::string> refusal_reason(const request_header& request, unsigned short port) {
    const auto host = request.find(http::field::host);
    if (host == request.end()) {
        return "request has no Host header";
    }
    if (!is_own_authority(host->value(), port)) {
        return "foreign Host '" + std::string(host->value()) + "'";
    }
    const auto origin = request.find(http::field::origin);
    // Origin is checked only on changing methods, and a request without Origin passes this step.
    if (origin != request.end() && may_change_data(request.method())) {
        const std::string_view value = origin->value();
        constexpr std::string_view scheme = "http://";
        if (!value.starts_with(scheme) || !is_own_authority(value.substr(scheme.size()), port)) {
            return "foreign Origin '" + std::string(value) + "'";
        }
    }
    return std::nullopt;
}

} // namespace quillora
