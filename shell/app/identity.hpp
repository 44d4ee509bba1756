// The application's identity and fixed settings, set at build time.
#pragma once

#include <string_view>

namespace quillora::shell {

inline constexpr std::string_view product_name = "Quillora";
inline constexpr std::string_view identifier = "com.quillora.mediajournal";
inline constexpr std::string_view version = "0.1.0";

// The data server's port when none is given on the command line.
inline constexpr unsigned short default_port = 8888;

} // namespace quillora::shell
