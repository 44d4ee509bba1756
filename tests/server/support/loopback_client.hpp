// The client side of a server on 127.0.0.1: a free port for it, connections to it, and raw
// HTTP exchanges with it, one connection per request as the page makes them.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillora::testing {

// A port on 127.0.0.1 that was free a moment ago.
unsigned short free_port();

// A connected socket to 127.0.0.1:`port`, or -1 when nothing accepts there; the caller
// closes it.
int connect_loopback(unsigned short port);

// Request texts with a correct Host header; each line of `extra_headers` ends in CR LF.
std::string get_request(unsigned short port, std::string_view target,
                        std::string_view extra_headers = {});
std::string post_request(unsigned short port, std::string_view target, std::string_view body,
                         std::string_view extra_headers = {});

struct http_reply {
    bool answered = false; // false when the server closed the connection without a byte
    int status = 0;
    std::string status_line;
    std::vector<std::pair<std::string, std::string>> headers; // in order, names as sent
    std::string body;
    std::string raw;

    // Every value of a header, compared case-insensitively by name.
    std::vector<std::string> all(const std::string& name) const;
    // The single value of a header, or "" when absent.
    std::string header(const std::string& name) const;
};

// Splits the bytes of an answer into status, headers and body.
http_reply parse_reply(std::string raw);

// Sends `raw_request` as it is and reads until the server closes the connection, handing
// each piece of the answer to `take` as it arrives: a load generator counts large answers
// rather than keeping them. Throws when it cannot connect.
void exchange(unsigned short port, std::string_view raw_request,
              const std::function<void(std::string_view piece)>& take);

// The same, the whole answer kept and parsed.
http_reply exchange(unsigned short port, const std::string& raw_request);

// A client connection driven step by step, for requests sent in parts, never finished, or
// cut short by the client.
class client_connection {
public:
    // Connects to 127.0.0.1:`port`; throws when it can't.
    explicit client_connection(unsigned short port);
    client_connection(const client_connection&) = delete;
    client_connection& operator=(const client_connection&) = delete;
    ~client_connection();

    // Sends `bytes`; false when the server no longer takes them.
    bool send(const std::string& bytes);
    // Closes the sending side, as a client that hangs up before it has sent everything.
    void hang_up();
    // Everything the server sends until it closes the connection, or nothing when it has
    // not closed it within `timeout`.
    std::optional<http_reply> read_until_close(std::chrono::milliseconds timeout);

private:
    int fd_ = -1;
};

// Convenience forms of `exchange` for `get_request` and `post_request`.
http_reply get(unsigned short port, const std::string& target,
               const std::string& extra_headers = "");
http_reply post(unsigned short port, const std::string& target, const std::string& body,
                const std::string& extra_headers = "");

} // namespace quillora::testing
