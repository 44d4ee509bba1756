// One connection: read one request, answer it (or not), close. HTTP/1.0 semantics.
#pragma once

#include "http/answer.hpp"
#include "http/request_router.hpp"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <memory>
#include <optional>
#include <string>

namespace quillora {

// Kept alive by the shared_ptr that each pending handler captures; once no read, write or timer
// wait holds one, the last copy goes and the session with it.
class session : public std::enable_shared_from_this<session> {
public:
    session(boost::asio::ip::tcp::socket socket, request_router& router);

    void start();

private:
    // The deadline handler reads this: in reading, a timeout cancels the socket so the pending
    // read fails and a 408 goes out; in any other phase it closes the connection.
    enum class phase { reading, handling, answering, draining };

    void on_header(boost::beast::error_code ec);
    void on_body(boost::beast::error_code ec);
    void on_read_error(boost::beast::error_code ec);
    void take(outcome result);
    void stream_events();
    void write(answer reply);
    void drain();
    void discard_rest();
    void close();
    void arm_deadline(std::chrono::steady_clock::duration limit);
    std::string request_line() const;

    boost::asio::ip::tcp::socket socket_;
    boost::asio::steady_timer deadline_;
    boost::beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::empty_body>> header_parser_;
    // Built by moving header_parser_ into it, so once engaged it holds the request, and
    // request_line reads from it first.
    std::optional<http::request_parser<http::string_body>> body_parser_;
    request_router& router_;
    std::string client_;
    phase phase_ = phase::reading;
    bool timed_out_ = false;
    // Scratch space for the bytes read while draining; they are never looked at.
    char drain_buffer_[4096];
};

} // namespace quillora
