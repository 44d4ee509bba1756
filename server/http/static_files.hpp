// File answers from the page folder: only the page's own files (page_files), each the way a
// standard static file server gives it.
#pragma once

#include "http/answer.hpp"
#include "http/page_files.hpp"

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

// Answers a GET (or, with `head`, a HEAD) for one of the page's files; a folder's address
// gives its index.html (without its slash: a redirect to it), anything else 404.
answer serve_file(const request_header& request, page_files& pages, std::string_view origin,
                  bool head);

} // namespace quillora
