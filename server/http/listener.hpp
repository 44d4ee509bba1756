// Accepts connections on the loopback address and hands each to its own session.
#pragma once

#include "http/request_router.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstddef>
#include <string>

namespace quillora {

class listener {
public:
    // Takes 127.0.0.1:`port` (bound with address reuse, not yet listening, so nobody
    // connects before the server is ready); throws std::runtime_error with a one-line reason
    // naming the port when it can't, as when another program listens there.
    listener(boost::asio::io_context& io, unsigned short port, request_router& router);

    // Listens and accepts; throws std::runtime_error naming the port when it can't listen.
    void start();

private:
    void accept_next();
    void on_accept_failure(const boost::system::error_code& ec);

    boost::asio::ip::tcp::acceptor acceptor_;
    // A failed accept leaves the connection queued, so accepting again at once fails again
    // (out of descriptors, the usual cause): the next try waits on this timer.
    boost::asio::steady_timer retry_timer_;
    request_router& router_;
    std::string where_;
    std::chrono::steady_clock::time_point last_failure_logged_{};
    std::size_t failures_not_logged_ = 0;
};

} // namespace quillora
