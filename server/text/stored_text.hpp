// How a JSON value from the page becomes the text a file stores.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace quillora {

// Text as it is, null as the empty text, numbers in their shortest form (1880, 4.5, 5.0),
// and anything else the page never sends (booleans, arrays, objects) as its JSON text.
std::string stored_text(const nlohmann::ordered_json& value);

} // namespace quillora
