// The JSON text form of every API answer: members in build order, ", " and ": " as
// separators, and every character outside printable ASCII written as a \u escape, so the
// body is plain ASCII. Hand-written because no library writes exactly this dialect.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace quillora {

// Appends `utf8` as a quoted JSON string. The text must be well-formed UTF-8.
void append_json_string(std::string& out, std::string_view utf8);

// Appends `value` in the answer form described above.
void append_json_text(std::string& out, const nlohmann::ordered_json& value);

std::string to_json_text(const nlohmann::ordered_json& value);

} // namespace quillora
