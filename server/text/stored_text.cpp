/*
 * Turns a value from the page into the text a file stores. Strings are kept as they are, null
 * becomes empty text and anything else becomes its compact dump, refused past stored_text_bytes.
 */
#include "text/stored_text.hpp"

#include <stdexcept>

namespace quillora {

std::string stored_text(const nlohmann::ordered_json& value) {
    std::string text;
    if (value.is_string()) {
        text = value.get<std::string>();
    } else if (!value.is_null()) {
        text = value.dump();
    }
    // The limit applies to the final text, so a long dumped array is refused just as a long string
    // is.
    if (text.size() > stored_text_bytes) {
        throw std::runtime_error("a value of " + std::to_string(text.size()) +
                                 " bytes is longer than the " + std::to_string(stored_text_bytes) +
                                 " bytes a stored value may have");
    }
    return text;
}

} // namespace quillora
