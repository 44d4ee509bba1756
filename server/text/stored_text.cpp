#include "text/stored_text.hpp"

namespace quillora {

std::string stored_text(const nlohmann::ordered_json& value) {
    if (value.is_null()) {
        return {};
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return value.dump();
}

} // namespace quillora
