// Limits that keep one slow or oversized client from holding the server.
#pragma once

#include <chrono>
#include <cstddef>

namespace quillora::limits {

// A request line with its headers is small; browsers send well under 8 KiB.
inline constexpr std::size_t header_bytes = 16 * 1024;
// Bodies are single entries, logs, settings or an imported library: 32 MiB is far above
// the largest of them.
inline constexpr std::size_t body_bytes = 32 * 1024 * 1024;
// The whole request must arrive within this time of the connection being accepted.
inline constexpr std::chrono::seconds request_time{5};
// The client must take the answer within this time.
inline constexpr std::chrono::seconds answer_time{30};
// After the answer, unread request bytes are drained this long so the close is orderly.
inline constexpr std::chrono::seconds drain_time{1};

} // namespace quillora::limits
