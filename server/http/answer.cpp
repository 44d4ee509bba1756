/*
 * Builds the answers the router sends: JSON, stored files, downloads, empty answers and HTML error
 * pages. Each starts from start_response, so every one carries the shared headers and the origin.
 * File answers share file_response for their type and nosniff headers and pass through sized,
 * which sets Content-Length; json_answer and empty_answer leave it unset.
 */
#include "http/answer.hpp"

namespace quillora {

std::string escape_html(std::string_view text) {
    std::string out;
    // Any other byte is copied as it is, so multi-byte UTF-8 passes through intact; "a<b" becomes
    // "a&lt;b".
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

answer json_answer(http::status status, std::string body, std::string_view origin) {
    auto response = start_response<http::string_body>(status, origin);
    response.set(http::field::content_type, "application/json");
    response.body() = std::move(body);
    return {status, http::message_generator(std::move(response))};
}

namespace {

// A file's bytes with their media type, never taken for another type.
http::response<http::string_body> file_response(std::string bytes, std::string_view media_type,
                                                std::string_view cache_control,
                                                std::string_view origin) {
    auto response = start_response<http::string_body>(http::status::ok, origin);
    response.set(http::field::content_type, media_type);
    response.set(http::field::cache_control, cache_control);
    response.set("X-Content-Type-Options", "nosniff");
    response.body() = std::move(bytes);
    return response;
}

answer sized(http::response<http::string_body> response) {
    // Sets Content-Length from the body's size; the status is always 200.
    response.prepare_payload();
    return {http::status::ok, http::message_generator(std::move(response))};
}

} // namespace

answer stored_file_answer(std::string bytes, std::string_view media_type, std::string_view origin) {
    return sized(file_response(std::move(bytes), media_type, "no-cache", origin));
}

answer download_answer(std::string bytes, std::string_view media_type, std::string_view file_name,
                       std::string_view origin) {
    auto response = file_response(std::move(bytes), media_type, "no-store", origin);
    response.set(http::field::content_disposition,
                 "attachment; filename=\"" + std::string(file_name) + "\"");
    return sized(std::move(response));
}

answer empty_answer(http::status status, std::string_view origin) {
    // No payload is prepared, so no Content-Length is set.
    auto response = start_response<http::empty_body>(status, origin);
    return {status, http::message_generator(std::move(response))};
}

answer error_page(http::status status, std::string_view detail, std::string_view origin,
                  bool head) {
    auto response = start_response<http::string_body>(status, origin);
    const std::string title =
        std::to_string(static_cast<unsigned>(status)) + " " + std::string(obsolete_reason(status));
    response.set(http::field::content_type, "text/html; charset=utf-8");
    response.body() = "<!DOCTYPE html>\n<html lang=\"en\">\n<head><meta charset=\"utf-8\"><title>" +
                      escape_html(title) + "</title></head>\n<body><h1>" + escape_html(title) +
                      "</h1><p>" + escape_html(detail) + "</p></body>\n</html>\n";
    // The length is taken before a HEAD answer's body is cleared, so the header still gives the
    // full page's size while no body is sent.
    response.prepare_payload();
    if (head) {
        response.body().clear();
    }
    return {status, http::message_generator(std::move(response))};
}

} // namespace quillora
