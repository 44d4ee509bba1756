/*
 * Tells whether a link is opened outside the window, by a case-blind match of its start against
 * three scheme prefixes.
 */
#include "window/outside_links.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace quillora::shell {

bool opens_outside(std::string_view uri) {
    static constexpr std::array<std::string_view, 3> prefixes{"http://", "https://", "mailto:"};
    const auto starts_with_folded = [uri](std::string_view prefix) {
        return uri.size() > prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), uri.begin(),
                          [](char expected, char actual) {
                              return expected == std::tolower(static_cast<unsigned char>(actual));
                          });
    };
    return std::any_of(prefixes.begin(), prefixes.end(), starts_with_folded);
}

} // namespace quillora::shell
