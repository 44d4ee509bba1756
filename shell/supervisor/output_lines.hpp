// A child's output, read in pieces of any size, cut into lines for the log.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillora::shell {

// "\n" or "\r\n" ends a line. A line longer than `longest` bytes is passed on in pieces of at
// most that size, cut before a UTF-8 sequence, so a child that never ends a line can't grow the
// shell's memory and every piece stays readable text.
class line_splitter {
public:
    static constexpr std::size_t default_longest = 4096;

    explicit line_splitter(std::size_t longest = default_longest) : longest_(longest) {}

    // The lines `piece` completes, in order.
    std::vector<std::string> feed(std::string_view piece);
    // Once the output has ended: the last line when it had no end of its own.
    std::optional<std::string> finish();

private:
    std::size_t longest_;
    std::string pending_;
};

} // namespace quillora::shell
