// What a process shows on the X display: its web view's pixels, sampled.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace quillora::bench {

struct view_sample {
    int width = 0, height = 0;         // of the sampled grid
    std::vector<std::uint32_t> pixels; // every second pixel of every second row, 0xRRGGBB
    bool painted = false;              // some pixel is one the window shows only once a page paints
};

// Opens a connection to the display held for the life of the process: Xvfb resets when its
// last client leaves and refuses connections meanwhile, which would fail the next launch.
// False when there is no display.
bool hold_display();

// The web view area of the mapped top-level window of `pid`, or nullopt while there is none.
std::optional<view_sample> sample_view(pid_t pid);

// The share of sampled pixels that differ between `before` and `after`, 0 to 1 (1 when the
// window changed size).
double changed_share(const view_sample& before, const view_sample& after);

// Writes the sample as a binary PPM image (half the window's size), for a look at the screen.
void write_ppm(const view_sample& sample, const std::filesystem::path& file);

} // namespace quillora::bench
