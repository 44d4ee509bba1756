/*
 * Serves one Server-Sent Events connection. start writes a hand-built header and joins the change
 * feed, and then three asynchronous loops run side by side: queued writes, a keep-alive timer, and
 * a read that only waits for hang-up. Each pending handler holds a shared_ptr to the stream, which
 * keeps it alive; once close sets closed_ and shuts the socket, the loops end. start must run on
 * an object already owned by a shared_ptr.
 */
#include "http/event_stream.hpp"

#include "http/answer.hpp"

#include <boost/asio/write.hpp>
#include <sstream>

namespace quillora {

namespace asio = boost::asio;

event_stream::event_stream(asio::ip::tcp::socket socket)
    : socket_(std::move(socket)), keep_alive_timer_(socket_.get_executor()) {}

void event_stream::start(change_feed& feed, std::string_view origin) {
    // HTTP/1.0 without a length: the body is the stream and ends when the connection does.
    auto response = start_response<http::empty_body>(http::status::ok, origin);
    response.set(http::field::content_type, "text/event-stream");
    response.set(http::field::cache_control, "no-cache");
    std::ostringstream header;
    // The header is serialized by hand and goes out through the same queue as the events.
    header << response.base();
    // The page's EventSource comes back a second after the stream ends.
    send(header.str() + "retry: 1000\n\n: connected\n\n");
    feed.add(weak_from_this());
    keep_alive();
    notice_hang_up();
}

void event_stream::send(const std::string& event_text) {
    if (closed_) {
        return;
    }
    // A full queue ends the stream rather than growing without bound.
    if (queued_.size() >= queued_limit) {
        close();
        return;
    }
    queued_.push_back(event_text);
    // Only one async_write runs at a time; the front string stays queued until its write
    // completes, so its buffer remains valid.
    if (!writing_) {
        write_next();
    }
}

void event_stream::write_next() {
    if (queued_.empty() || closed_) {
        writing_ = false;
        return;
    }
    writing_ = true;
    asio::async_write(
        socket_, asio::buffer(queued_.front()),
        [self = shared_from_this()](const boost::system::error_code& ec, std::size_t) {
            if (ec) {
                self->close();
                return;
            }
            self->queued_.pop_front();
            self->write_next();
        });
}

void event_stream::keep_alive() {
    keep_alive_timer_.expires_after(keep_alive_time);
    keep_alive_timer_.async_wait([self = shared_from_this()](const boost::system::error_code& ec) {
        if (ec || self->closed_) {
            return;
        }
        self->send(": keep-alive\n\n");
        self->keep_alive();
    });
}

// The client sends nothing after its request; the read ends when it closes the connection.
void event_stream::notice_hang_up() {
    socket_.async_read_some(
        asio::buffer(read_buffer_),
        [self = shared_from_this()](const boost::system::error_code& ec, std::size_t) {
            if (ec) {
                self->close();
            } else {
                self->notice_hang_up();
            }
        });
}

void event_stream::close() {
    if (closed_) {
        return;
    }
    closed_ = true;
    boost::system::error_code ignored;
    // Cancelling the timer and closing the socket make the pending handlers fail and stop.
    keep_alive_timer_.cancel();
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
}

} // namespace quillora
