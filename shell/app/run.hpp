// The process entry's one operation: build and run the application.
#pragma once

namespace quillora::shell {

// Returns the process's exit status once the application has ended.
int run(int argc, char** argv);

} // namespace quillora::shell
