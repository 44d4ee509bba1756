/*
 * Accepts TCP connections and starts a session for each, sharing one request router. The
 * constructor opens and binds the acceptor without listening. start() must be called to listen and
 * begin the accept loop. Each accept completion either starts a session and queues the next
 * accept, or logs the failure at a limited rate and retries after a short timer.
 */
#include "http/listener.hpp"

#include "http/request_log.hpp"
#include "http/session.hpp"

#include <memory>
#include <stdexcept>
#include <string>

namespace quillora {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

// Long enough that a server out of descriptors stays idle, short enough that a freed
// descriptor is taken up before a waiting client notices.
constexpr std::chrono::milliseconds accept_retry_delay{50};
// Failures that repeat until a descriptor is freed are logged at most this often.
constexpr std::chrono::seconds failure_log_interval{1};

} // namespace

// The endpoint description in `where_` is built first so that every error message below can name
// the port and address.
listener::listener(asio::io_context& io, const asio::ip::address& address, unsigned short port,
                   request_router& router)
    : acceptor_(io), retry_timer_(io), router_(router),
      where_("port " + std::to_string(port) + " on " + address.to_string()) {
    const tcp::endpoint endpoint(address, port);
    boost::system::error_code ec;
    acceptor_.open(endpoint.protocol(), ec);
    if (!ec) {
        // Each step runs only if the previous one succeeded, so `ec` holds the first failure.
        acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
    }
    if (!ec) {
        acceptor_.bind(endpoint, ec);
    }
    // An address-in-use failure from bind becomes port_taken; any other failure becomes a plain
    // runtime_error.
    if (ec == asio::error::address_in_use) {
        throw port_taken(where_ + " is already in use by another program");
    }
    if (ec) {
        throw std::runtime_error("cannot listen on " + where_ + ": " + ec.message());
    }
}

void listener::start() {
    boost::system::error_code ec;
    // Listening only starts here, so connections are refused until start() is called even though
    // the port is already bound.
    acceptor_.listen(asio::socket_base::max_listen_connections, ec);
    if (ec == asio::error::address_in_use) {
        throw port_taken(where_ + " is already in use by another program");
    }
    if (ec) {
        throw std::runtime_error("cannot listen on " + where_ + ": " + ec.message());
    }
    accept_next();
}

void listener::accept_next() {
    acceptor_.async_accept([this](boost::system::error_code ec, tcp::socket socket) {
        if (ec) {
            on_accept_failure(ec);
            return;
        }
        // The listener keeps no pointer to the session; the shared_ptr created here is all that
        // holds it.
        std::make_shared<session>(std::move(socket), router_)->start();
        // The next accept is queued only after this one completes, so at most one accept is
        // outstanding at any time.
        accept_next();
    });
}

void listener::on_accept_failure(const boost::system::error_code& ec) {
    const auto now = std::chrono::steady_clock::now();
    // Failures within a second of the last logged one are only counted. With retries at least 50
    // ms apart, at most nineteen can be counted before the next line reports them.
    if (now - last_failure_logged_ < failure_log_interval) {
        ++failures_not_logged_;
    } else {
        std::string what = "cannot accept a connection: " + ec.message();
        if (failures_not_logged_ > 0) {
            what += " (" + std::to_string(failures_not_logged_) + " more failures not logged)";
        }
        log_failure("-", what);
        last_failure_logged_ = now;
        failures_not_logged_ = 0;
    }
    retry_timer_.expires_after(accept_retry_delay);
    // The loop continues through the timer rather than by calling accept_next directly, which
    // spaces out retries.
    retry_timer_.async_wait([this](boost::system::error_code) { accept_next(); });
}

} // namespace quillora
