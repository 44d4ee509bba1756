// Accepts connections on one loopback address and hands each to its own session.
#pragma once

#include "http/request_router.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace quillora {

// Another program listens on the port: the one-line reason names port and address.
class port_taken : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class listener {
public:
    // Takes `address`:`port` (bound with address reuse, not yet listening, so nobody
    // connects before the server is ready). Throws port_taken when another program listens
    // there, std::runtime_error naming the port when it can't be had otherwise (an address
    // the computer lacks).
    listener(boost::asio::io_context& io, const boost::asio::ip::address& address,
             unsigned short port, request_router& router);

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
