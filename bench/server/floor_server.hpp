// The floor: a minimal HTTP answerer inside the benchmark with the same connection pattern as
// the data server (answer, shut the sending side, read to the end, close) and one fixed
// answer, the empty table, with no work in between. Its latency is what client, kernel and
// loopback cost on this machine.
#pragma once

#include <atomic>
#include <thread>

namespace bench {

class floor_server {
public:
    // Listens on a free port of 127.0.0.1 and answers on a thread of its own.
    floor_server();
    floor_server(const floor_server&) = delete;
    floor_server& operator=(const floor_server&) = delete;
    ~floor_server();

    unsigned short port() const { return port_; }

private:
    void serve();

    int listener_ = -1;
    unsigned short port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace bench
