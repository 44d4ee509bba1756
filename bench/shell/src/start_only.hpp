// Quillora's own start with nothing of the page: the real shell and data server, copied beside a
// page folder that holds only the floor's blank page. The shell starts the server, waits for its
// answer and loads the page from it as always, so this view costs what the start procedure
// costs before the page does any work of its own.
#pragma once

#include <filesystem>

namespace quillora::bench {

// Lays out under `folder` a copy of `build`'s quillora and quillora-server with the blank page
// as the page folder; returns the copied quillora. Copies, not links: the shell finds its
// resources beside its own executable.
std::filesystem::path write_start_only_build(const std::filesystem::path& folder,
                                             const std::filesystem::path& build);

} // namespace quillora::bench
