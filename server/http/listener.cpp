#include "http/listener.hpp"

#include "http/request_log.hpp"
#include "http/session.hpp"

#include <memory>

namespace quillora {

namespace asio = boost::asio;
using asio::ip::tcp;

listener::listener(asio::io_context& io, unsigned short port, request_router& router)
    : acceptor_(io), router_(router) {
    const tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), port);
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(asio::socket_base::max_listen_connections);
}

void listener::accept_next() {
    acceptor_.async_accept([this](boost::system::error_code ec, tcp::socket socket) {
        if (ec) {
            log_failure("-", "cannot accept a connection: " + ec.message());
        } else {
            std::make_shared<session>(std::move(socket), router_)->start();
        }
        accept_next();
    });
}

} // namespace quillora
