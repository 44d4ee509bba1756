// The only image addresses the server downloads covers from: Open Library's covers and
// TMDB's posters, each in the one form the catalogues give them. A cover's file name comes
// from its address alone, so that an image asked for again is found without a download.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace quillora {

// An address that is not one of the two catalogues' image addresses.
struct cover_address_refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class image_host { open_library_covers, tmdb_images };

struct cover_address {
    image_host host;
    std::string host_name; // "covers.openlibrary.org"
    std::string path;      // "/b/id/12345-M.jpg", the part after the host
    std::string file_stem; // "openlibrary-12345-M", to which the image's extension is added
};

// Reads https://covers.openlibrary.org/b/id/<digits>-<S|M|L>.jpg and
// https://image.tmdb.org/t/p/<w300, h632 or original>/<letters, digits, _ and ->.<jpg|png>,
// exactly: no other scheme, host, port, user, query or fragment. Throws
// cover_address_refused naming the address otherwise.
cover_address read_cover_address(std::string_view url);

} // namespace quillora
