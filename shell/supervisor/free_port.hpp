// A port on 127.0.0.1 that nothing listens on, for a data server whose usual port is taken.
#pragma once

namespace quillora::shell {

// The kernel's choice of a free port; throws std::runtime_error when none can be had.
unsigned short free_loopback_port();

} // namespace quillora::shell
