// The application's identity and fixed settings, set at build time.
#pragma once

#include <string_view>

namespace quillora::shell {

inline constexpr std::string_view product_name = "Quillora";
inline constexpr std::string_view identifier = "com.quillora.mediajournal";
// The project's version from CMake (project(... VERSION ...)), its one source.
#ifndef QUILLORA_VERSION
#error "QUILLORA_VERSION is set by shell/CMakeLists.txt from the project version"
#endif
inline constexpr std::string_view version = QUILLORA_VERSION;

// The data server's port when none is given on the command line.
inline constexpr unsigned short default_port = 8888;
// The data server's exit status when another program listens on its port (on 127.0.0.1 or
// ::1); its output goes nowhere, so this is how it says so.
inline constexpr int server_port_taken_status = 3;

} // namespace quillora::shell
