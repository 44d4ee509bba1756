// Which of the data server's lines the shell's log keeps.
#pragma once

#include <string_view>

namespace quillora::shell {

// Whether `line` is the server's record of a request it answered with a status below 400
// (`<client> - - [<time>] "<request line>" <status> -`). Those are most of its output and
// tell nothing when something went wrong; kept, they would take the log past its size rule
// within a day, and the rule would delete the lines that do tell.
bool is_routine_request_line(std::string_view line);

} // namespace quillora::shell
