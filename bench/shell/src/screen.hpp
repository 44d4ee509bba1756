// What a process shows on the X display, reduced to a fingerprint of its web view's pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <sys/types.h>

namespace quillora::bench {

struct view_sample {
    std::uint64_t fingerprint = 0; // equal fingerprints: the same pixels (sampled)
    bool painted = false;          // some pixel is one the window shows only once a page paints
};

// Opens a connection to the display held for the life of the process: Xvfb resets when its
// last client leaves and refuses connections meanwhile, which would fail the next launch.
// False when there is no display.
bool hold_display();

// The web view area of the mapped top-level window of `pid`, or nullopt while there is none.
std::optional<view_sample> sample_view(pid_t pid);

} // namespace quillora::bench
