// Requests refused for what they ask rather than for a failure on the way: the router answers
// them with their own status instead of 500.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace quillora {

enum class refusal_kind {
    bad_request, // 400: the body is not of the route's form
    not_found,   // 404: it names something that is not there
    conflict,    // 409: what it asks would overwrite or mix up a journal
};

class request_refused : public std::runtime_error {
public:
    request_refused(refusal_kind kind, const std::string& what)
        : std::runtime_error(what), kind_(kind) {}
    refusal_kind kind() const { return kind_; }

private:
    refusal_kind kind_;
};

// The body's member `name` as text; refused (400) when it is missing or not text.
const std::string& required_text(const nlohmann::ordered_json& body, const char* name);

} // namespace quillora
