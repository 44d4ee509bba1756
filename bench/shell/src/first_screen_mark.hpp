// The page's own word that its first screen has been drawn: the line "First screen shown N ms
// after navigation start" that the shell's web view writes when the page posts N.
#pragma once

#include <filesystem>
#include <optional>

namespace quillora::bench {

// N from the first such line in the files `stdout` or `stderr` of `folder` (the shell logs it
// to standard output, the blank page's view through GLib to standard error); nullopt until then.
std::optional<double> first_screen_mark(const std::filesystem::path& folder);

} // namespace quillora::bench
