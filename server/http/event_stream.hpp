// GET /api/events: one connection that stays open and carries Server-Sent Events, a change
// event whenever the data folder changes and a keep-alive comment every 20 s so that a
// client gone away is noticed. It ends when a write fails or the client closes.
#pragma once

#include "sync/change_feed.hpp"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace quillora {

class event_stream : public change_listener, public std::enable_shared_from_this<event_stream> {
public:
    static constexpr std::chrono::seconds keep_alive_time{20};
    // A client that takes none of this many events is stuck; its stream ends.
    static constexpr std::size_t queued_limit = 64;

    explicit event_stream(boost::asio::ip::tcp::socket socket);

    // Writes the answer's header and the first lines, and joins `feed`.
    void start(change_feed& feed, std::string_view origin);

    void send(const std::string& event_text) override;

private:
    void write_next();
    void keep_alive();
    void notice_hang_up();
    void close();

    boost::asio::ip::tcp::socket socket_;
    boost::asio::steady_timer keep_alive_timer_;
    std::deque<std::string> queued_;
    bool writing_ = false;
    bool closed_ = false;
    char read_buffer_[512];
};

} // namespace quillora
