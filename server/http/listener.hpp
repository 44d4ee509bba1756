// Accepts connections on the loopback address and hands each to its own session.
#pragma once

#include "http/request_router.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstddef>

namespace quillora {

class listener {
public:
    // Opens the listening socket on 127.0.0.1:`port` with address reuse; throws
    // std::runtime_error with a one-line reason naming the port when it can't.
    listener(boost::asio::io_context& io, unsigned short port, request_router& router);

    void start() { accept_next(); }

private:
    void accept_next();
    void on_accept_failure(const boost::system::error_code& ec);

    boost::asio::ip::tcp::acceptor acceptor_;
    // A failed accept leaves the connection queued, so accepting again at once fails again
    // (out of descriptors, the usual cause): the next try waits on this timer.
    boost::asio::steady_timer retry_timer_;
    request_router& router_;
    std::chrono::steady_clock::time_point last_failure_logged_{};
    std::size_t failures_not_logged_ = 0;
};

} // namespace quillora
