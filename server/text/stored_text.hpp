// How a JSON value from the page becomes the text a file stores.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace quillora {

// The most bytes one stored value may have: a field of a book or film, a setting, a
// message's content. Real values are a few hundred bytes; a note pasted in whole stays far
// below it.
inline constexpr std::size_t stored_text_bytes = 1024 * 1024;

// Text as it is, null as the empty text, numbers in their shortest form (1880, 4.5, 5.0),
// and anything else the page never sends (booleans, arrays, objects) as its JSON text.
// Throws std::runtime_error when that text is longer than stored_text_bytes.
std::string stored_text(const nlohmann::ordered_json& value);

} // namespace quillora
