// Request heads from raw bytes, read by Beast's parser as a session reads them, up to the
// router's decision: refusals, OPTIONS, GET and HEAD of files and API routes, POST targets.
//
// No answer may show a file outside the page folder, and every answer must be writable.
#include "answer_bytes.hpp"
#include "fuzz_check.hpp"
#include "http/limits.hpp"
#include "scratch_router.hpp"

#include <boost/asio/buffer.hpp>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using namespace quillora;

fuzz::scratch_router& scratch() {
    static fuzz::scratch_router router;
    return router;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    http::request_parser<http::empty_body> parser;
    parser.header_limit(limits::header_bytes);
    parser.body_limit(boost::none);
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!parser.is_header_done()) {
        boost::beast::error_code ec;
        const std::size_t used = parser.put(boost::asio::buffer(rest.data(), rest.size()), ec);
        if (ec || used == 0) {
            return 0; // a malformed or unfinished head: the session answers it itself
        }
        rest.remove_prefix(used);
    }
    outcome result = scratch().router().on_header(parser.get());
    if (auto* reply = std::get_if<answer>(&result)) {
        const std::string bytes = fuzz::answer_bytes(reply->message);
        fuzz::require(fuzz::answer_body(bytes).find(fuzz::scratch_router::outside_text) ==
                          std::string_view::npos,
                      "an answer shows a file outside the page folder");
    }
    return 0;
}
