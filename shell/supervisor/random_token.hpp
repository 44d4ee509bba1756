// Unguessable tokens from the kernel's random source: the secret the data server returns to
// prove it is the one this launch started, and the error page's script nonce.
#pragma once

#include <cstddef>
#include <string>

namespace quillora::shell {

// `bytes` random bytes as lower-case hex; throws std::runtime_error when the kernel's random
// source can't be read.
std::string random_token(std::size_t bytes = 32);

} // namespace quillora::shell
