// UTF-8 validation for text the server takes in: data files it reads, replies it relays.
#pragma once

#include <cstddef>
#include <string_view>

namespace quillora {

// Offset of the first byte that starts an ill-formed UTF-8 sequence, or npos when the
// whole text is well formed (overlong forms, surrogates and values past U+10FFFF fail).
std::size_t find_invalid_utf8(std::string_view text);

// Throws std::runtime_error naming `what` when `text` is not well-formed UTF-8.
void require_utf8(std::string_view text, std::string_view what);

} // namespace quillora
