// Accepts connections on the loopback address and hands each to its own session.
#pragma once

#include "http/request_router.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

namespace quillora {

class listener {
public:
    // Opens the listening socket on 127.0.0.1:`port` with address reuse; throws
    // boost::system::system_error when it can't.
    listener(boost::asio::io_context& io, unsigned short port, request_router& router);

    void start() { accept_next(); }

private:
    void accept_next();

    boost::asio::ip::tcp::acceptor acceptor_;
    request_router& router_;
};

} // namespace quillora
