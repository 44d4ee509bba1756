/*
 * Fills a buffer from getrandom, retrying after an interruption and continuing after a short read,
 * then writes each byte as two lower-case hex digits, high nibble first.
 */
#include "supervisor/random_token.hpp"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/random.h>
#include <vector>

namespace quillora::shell {

std::string random_token(std::size_t bytes) {
    std::vector<unsigned char> random(bytes);
    std::size_t filled = 0;
    while (filled < bytes) {
        const ssize_t got = ::getrandom(random.data() + filled, bytes - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error(std::string("cannot read random bytes: ") +
                                     std::strerror(errno));
        }
        filled += static_cast<std::size_t>(got);
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string token;
    for (const unsigned char byte : random) {
        // So 32 bytes give a 64-character token, and byte 0xA7 gives "a7".
        token += digits[byte >> 4];
        token += digits[byte & 0x0F];
    }
    return token;
}

} // namespace quillora::shell
