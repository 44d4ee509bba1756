// The bytes an answer puts on the wire, as a session writes them.
#pragma once

#include "http/answer.hpp"

#include <string>

namespace quillora::fuzz {

// Serializes the whole answer, its body included (a file answer reads its file).
std::string answer_bytes(http::message_generator& message);

// The part after the header block, or "" when there is none.
std::string_view answer_body(std::string_view bytes);

} // namespace quillora::fuzz
