// A minimal HTTP answerer inside the benchmark: the same connection pattern as the data
// server (answer, shut the sending side, read to the end, close) with no work in between.
// Its latency is the floor that client, kernel and loopback set on this machine.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace bench {

class floor_server {
public:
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
