// The lines a child writes to a pipe, read on the GLib main loop without ever blocking it.
#pragma once

#include <functional>
#include <string>

namespace quillora::shell {

using line_sink = std::function<void(const std::string& line)>;

// Takes the pipe's read end `fd`, passes each line read from it to `line` on the main loop, and
// closes `fd` once the writers have all closed theirs (or reading fails). `ended` runs after
// the last line, when given.
void read_lines(int fd, line_sink line, std::function<void()> ended = nullptr);

} // namespace quillora::shell
