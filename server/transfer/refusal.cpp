/*
 * Reads a required text member of a request body, refusing (400) when the member is absent or
 * holds another type.
 */
#include "transfer/refusal.hpp"

namespace quillora {

const std::string& required_text(const nlohmann::ordered_json& body, const char* name) {
    const auto member = body.find(name);
    if (member == body.end() || !member->is_string()) {
        throw request_refused(refusal_kind::bad_request,
                              std::string("'") + name + "' must be text");
    }
    return member->get_ref<const std::string&>();
}

} // namespace quillora
