#include "relay/cover_address.hpp"

#include <regex>

namespace quillora {

namespace {

// Numbers and names of catalogue images are far shorter; the bounds keep file names short.
const std::regex
    open_library_cover(R"(https://covers\.openlibrary\.org(/b/id/([0-9]{1,20})-([SML])\.jpg))");
const std::regex tmdb_image(
    R"(https://image\.tmdb\.org(/t/p/([wh][0-9]{1,4}|original)/([A-Za-z0-9_-]{1,100})\.(?:jpg|png)))");

// Longer than any address the patterns take: refused before they look at it.
constexpr std::size_t longest_address = 200;

// The address as an error text shows it: a long one cut, control characters as '?'.
std::string shown(std::string_view url) {
    std::string text;
    for (const char c : url.substr(0, longest_address)) {
        const auto byte = static_cast<unsigned char>(c);
        text += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
    return url.size() > longest_address ? text + "..." : text;
}

} // namespace

cover_address read_cover_address(std::string_view url) {
    const bool short_enough = url.size() <= longest_address;
    std::match_results<std::string_view::const_iterator> parts;
    if (short_enough && std::regex_match(url.begin(), url.end(), parts, open_library_cover)) {
        return {image_host::open_library_covers, "covers.openlibrary.org", parts[1].str(),
                "openlibrary-" + parts[2].str() + "-" + parts[3].str()};
    }
    if (short_enough && std::regex_match(url.begin(), url.end(), parts, tmdb_image)) {
        return {image_host::tmdb_images, "image.tmdb.org", parts[1].str(),
                "tmdb-" + parts[2].str() + "-" + parts[3].str()};
    }
    throw cover_address_refused("The address " + shown(url) +
                                " is not an Open Library cover or a TMDB image over HTTPS");
}

} // namespace quillora
