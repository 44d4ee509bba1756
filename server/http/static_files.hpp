// File answers from the page folder, the way a standard static file server gives them.
#pragma once

#include "http/answer.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillora {

// The file-system path below `root` that a request target names: query and fragment cut,
// percent escapes decoded, empty, `.` and `..` segments dropped so that it never climbs
// above `root`. Nothing when the decoded path holds a NUL byte.
std::optional<std::filesystem::path> path_for_target(std::string_view target,
                                                     const std::filesystem::path& root);

// Answers a GET (or, with `head`, a HEAD) for a file or folder of `root`.
answer serve_file(const request_header& request, const std::filesystem::path& root,
                  std::string_view origin, bool head);

} // namespace quillora
