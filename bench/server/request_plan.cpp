/*
 * Turns a fixed target into a request callback that GETs it on the given port and ignores the
 * serial.
 */
#include "request_plan.hpp"

#include "loopback_client.hpp"

namespace bench {

std::function<std::string(unsigned short, std::uint64_t)> get_each_time(std::string target) {
    return [target = std::move(target)](unsigned short port, std::uint64_t) {
        return quillora::testing::get_request(port, target);
    };
}

} // namespace bench
