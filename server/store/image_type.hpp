// Which image format a file's bytes are, by their leading signature: the one thing that
// decides how a stored cover is named and served, whatever its address or name claimed.
#pragma once

#include <optional>
#include <string_view>

namespace quillora {

struct image_type {
    std::string_view extension; // with its dot: ".jpg"
    std::string_view media_type;
};

// The format of JPEG, PNG, WebP and GIF bytes; nothing for any other bytes.
std::optional<image_type> image_type_of(std::string_view bytes);

} // namespace quillora
