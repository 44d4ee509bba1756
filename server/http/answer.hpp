// What a request turns into: an answer to write, a body still to read, or nothing at all.
#pragma once

#include "http/http_date.hpp"

#include <boost/beast/http.hpp>
#include <ctime>
#include <string>
#include <string_view>
#include <variant>

namespace quillora {

namespace http = boost::beast::http;

using request_header = http::request_header<>;

struct answer {
    http::status status;
    http::message_generator message;
    std::string note = {}; // why the request was refused, for standard error
};

// The request gets no answer: the reason goes to standard error and the connection closes.
struct no_answer {
    std::string reason;
};

// The request is a POST to an API route; its body must be read before it can be handled.
struct needs_body {};

// The request opens a stream of change events (GET /api/events): the connection stays open.
struct open_stream {};

using outcome = std::variant<answer, no_answer, needs_body, open_stream>;

// The step that closes every header block: the one cross-origin header naming `origin`.
template <class Body> void end_headers(http::response<Body>& response, std::string_view origin) {
    response.set(http::field::access_control_allow_origin, origin);
}

// A response of HTTP/1.0 form with the headers every answer shares, the origin included.
template <class Body>
http::response<Body> start_response(http::status status, std::string_view origin) {
    http::response<Body> response{status, 10};
    response.set(http::field::server, "quillora-server");
    response.set(http::field::date, format_http_date(std::time(nullptr)));
    end_headers(response, origin);
    return response;
}

// Escapes the characters that HTML gives a meaning.
std::string escape_html(std::string_view text);

// An API answer: JSON body, no Content-Length, the body ends where the connection closes.
answer json_answer(http::status status, std::string body, std::string_view origin);

// A stored file the API serves, e.g. a cover: its bytes with their media type, never taken
// for another type, and checked with the server before each use, since the file may change.
answer stored_file_answer(std::string bytes, std::string_view media_type, std::string_view origin);

// A file for the page to save: its bytes with their media type and the name to save them
// under, never cached.
answer download_answer(std::string bytes, std::string_view media_type, std::string_view file_name,
                       std::string_view origin);

// An answer with no body, e.g. 404 for an unknown POST target or 200 for OPTIONS.
answer empty_answer(http::status status, std::string_view origin);

// A short HTML page naming the status and what went wrong.
answer error_page(http::status status, std::string_view detail, std::string_view origin,
                  bool head = false);

} // namespace quillora
