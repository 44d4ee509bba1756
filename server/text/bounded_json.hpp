// JSON from outside the server (request bodies, AI providers' answers) parsed within bounds
// that no real text comes near, so that a hostile text can neither exhaust the stack (every
// deep value is copied, written and destroyed recursively) nor hold the server's one thread.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

namespace quillora {

struct json_bounds {
    // Arrays and objects inside one another, the outermost counting as level 1. The page's
    // bodies nest at most 5 levels, providers' answers at most 7.
    std::size_t depth = 32;
    // Bytes of one string or member name: a log, a note or a reply is far shorter.
    std::size_t text_bytes = 1024 * 1024;
    // Distinct members of one object: the page's objects have a dozen at most. Handlers
    // look members up one by one, so a million of them would hold every lookup.
    std::size_t members = 10'000;
    // Values of every kind in the whole text, arrays and objects included: an import of a
    // library of 100,000 books has fewer. Each takes some 30 to 80 bytes once built, so a
    // body of 32 MiB of `0,` or `{},` would otherwise take a gigabyte.
    std::size_t values = 1'000'000;
};

// Thrown for well-formed JSON beyond a bound. Its text completes "the request body ...",
// e.g. "nests arrays and objects deeper than 32 levels".
struct json_out_of_bounds : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses one JSON text, with nothing but white space around it, exactly as
// nlohmann::ordered_json::parse does (members in text order; a repeated name keeps its
// first place and its last value), but throws json_out_of_bounds as soon as the text goes
// beyond `bounds`, before anything beyond them is built. Text that is not JSON throws
// nlohmann's parse_error, as parse does. The time taken grows linearly with the text.
nlohmann::ordered_json parse_bounded_json(std::string_view text, const json_bounds& bounds = {});

} // namespace quillora
