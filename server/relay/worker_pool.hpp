// Threads for the waits on other servers (AI providers, image hosts), so that the server's
// one thread goes on serving; each result is handed back to that thread.
#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <cstddef>
#include <utility>

namespace quillora {

class worker_pool {
public:
    worker_pool(boost::asio::any_io_executor server_thread, std::size_t threads)
        : server_thread_(std::move(server_thread)), workers_(threads) {}
    ~worker_pool() {
        workers_.stop();
        workers_.join();
    }
    worker_pool(const worker_pool&) = delete;
    worker_pool& operator=(const worker_pool&) = delete;

    // Runs `work` on a worker thread, then `done` with what it returned on the server's
    // thread. `work` must not throw.
    template <class Work, class Done> void run(Work work, Done done) {
        boost::asio::post(workers_, [work = std::move(work), done = std::move(done),
                                     home = server_thread_]() mutable {
            auto result = work();
            boost::asio::post(home, [done = std::move(done), result = std::move(result)]() mutable {
                done(std::move(result));
            });
        });
    }

private:
    boost::asio::any_io_executor server_thread_;
    boost::asio::thread_pool workers_;
};

} // namespace quillora
