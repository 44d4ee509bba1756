#include "http/session.hpp"

#include "http/event_stream.hpp"
#include "http/limits.hpp"
#include "http/request_log.hpp"

#include <boost/asio/write.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

namespace quillora {

namespace asio = boost::asio;
namespace beast = boost::beast;

session::session(asio::ip::tcp::socket socket, request_router& router)
    : socket_(std::move(socket)), deadline_(socket_.get_executor()), router_(router) {
    beast::error_code ec;
    const auto peer = socket_.remote_endpoint(ec);
    client_ = ec ? "-" : peer.address().to_string();
}

void session::start() {
    arm_deadline(limits::request_time);
    header_parser_.emplace();
    header_parser_->header_limit(limits::header_bytes);
    // Beast's default would refuse any declared body over 1 MiB while the header is read,
    // even for requests whose body is never read; the body limit is applied when the body
    // is about to be read.
    header_parser_->body_limit(boost::none);
    http::async_read_header(
        socket_, buffer_, *header_parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_header(ec); });
}

void session::arm_deadline(std::chrono::steady_clock::duration limit) {
    deadline_.expires_after(limit);
    deadline_.async_wait([self = shared_from_this()](beast::error_code ec) {
        if (ec) {
            return; // re-armed or cancelled
        }
        self->timed_out_ = true;
        if (self->phase_ == phase::reading) {
            // Ends the pending read with operation_aborted; on_read_error answers 408.
            self->socket_.cancel(ec);
        } else {
            self->close();
        }
    });
}

void session::on_header(beast::error_code ec) {
    if (ec) {
        on_read_error(ec);
        return;
    }
    take(router_.on_header(header_parser_->get()));
}

void session::on_body(beast::error_code ec) {
    if (ec) {
        on_read_error(ec);
        return;
    }
    // The request is complete: from here on only the answer has a time limit.
    phase_ = phase::handling;
    deadline_.cancel();
    const auto& request = body_parser_->get();
    router_.on_body(request.base(), request.body(),
                    [self = shared_from_this()](outcome result) { self->take(std::move(result)); });
}

void session::take(outcome result) {
    if (auto* reply = std::get_if<answer>(&result)) {
        write(std::move(*reply));
    } else if (std::holds_alternative<open_stream>(result)) {
        stream_events();
    } else if (const auto* dropped = std::get_if<no_answer>(&result)) {
        log_failure(client_, "no answer: " + dropped->reason);
        close();
    } else {
        // Refused at once, before any of the body is read.
        const auto declared = header_parser_->content_length();
        if (declared && *declared > limits::body_bytes) {
            write(error_page(http::status::payload_too_large, "The request body is too large",
                             router_.origin()));
            return;
        }
        body_parser_.emplace(std::move(*header_parser_));
        body_parser_->body_limit(limits::body_bytes);
        http::async_read(
            socket_, buffer_, *body_parser_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_body(ec); });
    }
}

// The connection becomes an event stream of its own, with no time limit: the request's is
// over, and the stream notices a client gone by its keep-alive writes.
void session::stream_events() {
    log_request(client_, request_line(), static_cast<unsigned>(http::status::ok));
    deadline_.cancel();
    std::make_shared<event_stream>(std::move(socket_))->start(router_.changes(), router_.origin());
}

void session::on_read_error(beast::error_code ec) {
    const bool nothing_received =
        buffer_.size() == 0 && !body_parser_ && !header_parser_->got_some();
    if (nothing_received && (ec == http::error::end_of_stream || timed_out_)) {
        close(); // e.g. a readiness probe that connects and hangs up
        return;
    }
    const std::string origin = router_.origin();
    if (timed_out_) {
        write(error_page(http::status::request_timeout, "The request did not arrive in time",
                         origin));
    } else if (ec == http::error::header_limit) {
        write(error_page(http::status::request_header_fields_too_large,
                         "The request header is too large", origin));
    } else if (ec == http::error::body_limit) {
        write(error_page(http::status::payload_too_large, "The request body is too large", origin));
    } else if (ec == http::error::bad_content_length || ec == http::error::end_of_stream ||
               ec == http::error::partial_message || ec == asio::error::connection_reset) {
        log_failure(client_,
                    "no answer: cannot read request " + request_line() + ": " + ec.message());
        close();
    } else {
        write(error_page(http::status::bad_request, "Malformed request: " + ec.message(), origin));
    }
}

std::string session::request_line() const {
    if (!header_parser_ && !body_parser_) {
        return "-";
    }
    const request_header& request =
        body_parser_ ? body_parser_->get().base() : header_parser_->get().base();
    if (request.method_string().empty()) {
        return "-";
    }
    return std::string(request.method_string()) + " " + std::string(request.target()) + " HTTP/" +
           std::to_string(request.version() / 10) + "." + std::to_string(request.version() % 10);
}

void session::write(answer reply) {
    log_request(client_, request_line(), static_cast<unsigned>(reply.status));
    if (!reply.note.empty()) {
        log_failure(client_, reply.note);
    }
    phase_ = phase::answering;
    arm_deadline(limits::answer_time);
    beast::async_write(socket_, std::move(reply.message),
                       [self = shared_from_this()](beast::error_code ec, std::size_t) {
                           if (ec) {
                               self->close();
                           } else {
                               self->drain();
                           }
                       });
}

// Closing a socket with unread request bytes would reset the connection and could cost
// the client the answer; so the sending side is shut first and the rest read and dropped.
void session::drain() {
    beast::error_code ec;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ec);
    if (ec) {
        close();
        return;
    }
    phase_ = phase::draining;
    arm_deadline(limits::drain_time);
    discard_rest();
}

void session::discard_rest() {
    socket_.async_read_some(asio::buffer(drain_buffer_),
                            [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                if (ec) {
                                    self->close();
                                } else {
                                    self->discard_rest();
                                }
                            });
}

void session::close() {
    beast::error_code ec;
    deadline_.cancel();
    socket_.close(ec);
}

} // namespace quillora
