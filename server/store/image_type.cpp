/*
 * Compares the leading bytes with fixed signatures in order, and the first match gives the
 * extension and media type.
 */
#include "store/image_type.hpp"

#include <array>

namespace quillora {

std::optional<image_type> image_type_of(std::string_view bytes) {
    using namespace std::string_view_literals;
    struct signature {
        std::string_view start;
        image_type type;
    };
    static constexpr std::array<signature, 4> signatures{{
        {"\xFF\xD8\xFF"sv, {".jpg", "image/jpeg"}},
        {"\x89PNG\r\n\x1A\n"sv, {".png", "image/png"}},
        {"GIF87a"sv, {".gif", "image/gif"}},
        {"GIF89a"sv, {".gif", "image/gif"}},
    }};
    for (const signature& known : signatures) {
        if (bytes.starts_with(known.start)) {
            return known.type;
        }
    }
    // RIFF, four bytes of size, WEBP.
    if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP") {
        return image_type{".webp", "image/webp"};
    }
    return std::nullopt;
}

} // namespace quillora
