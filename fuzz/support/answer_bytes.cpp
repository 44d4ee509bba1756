/*
 * Serializes an HTTP answer into one string by draining its message generator, and splits the body
 * off at the first blank line.
 */
#include "answer_bytes.hpp"

#include "fuzz_check.hpp"

#include <boost/beast/core/buffers_range.hpp>

namespace quillora::fuzz {

namespace beast = boost::beast;

std::string answer_bytes(http::message_generator& message) {
    std::string bytes;
    // Each pass asks for the next buffers; any error aborts through require.
    while (!message.is_done()) {
        beast::error_code ec;
        const auto buffers = message.prepare(ec);
        require(!ec, "an answer can't be written: " + ec.message());
        for (const auto buffer : beast::buffers_range_ref(buffers)) {
            bytes.append(static_cast<const char*>(buffer.data()), buffer.size());
        }
        // Consuming exactly the prepared bytes moves the generator on to the following part.
        message.consume(beast::buffer_bytes(buffers));
    }
    return bytes;
}

std::string_view answer_body(std::string_view bytes) {
    // For "HTTP/1.1 200 OK\r\nA: b\r\n\r\nabc", this returns "abc".
    const std::size_t header_end = bytes.find("\r\n\r\n");
    return header_end == std::string_view::npos ? std::string_view() : bytes.substr(header_end + 4);
}

} // namespace quillora::fuzz
