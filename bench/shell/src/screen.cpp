#include "screen.hpp"

#include "x_window.hpp"

#include <X11/Xlib.h>
#include <algorithm>
#include <iterator>

namespace quillora::bench {

namespace {

// Below the menu bar: the top of the window is the shell's own chrome, not the page.
constexpr int view_top = 40;
// What the window shows before the page paints: black before its first draw, then GTK's
// window background under the default theme, or the web view's empty white.
constexpr std::uint32_t before_page[] = {0x000000, 0xf6f5f4, 0xffffff};

} // namespace

bool hold_display() {
    static Display* const held = XOpenDisplay(nullptr);
    return held != nullptr;
}

std::optional<view_sample> sample_view(pid_t pid) {
    const auto image = shell::testing::image_of(pid, view_top);
    if (!image) {
        return std::nullopt;
    }
    view_sample sample;
    std::uint64_t hash = 1469598103934665603ull;
    // Every second pixel of every second row: enough to see any change of the page.
    for (int y = 0; y < image->height; y += 2) {
        for (int x = 0; x < image->width; x += 2) {
            const std::uint32_t pixel =
                image->pixels[static_cast<std::size_t>(y) * image->width + x];
            hash = (hash ^ pixel) * 1099511628211ull;
            sample.painted = sample.painted ||
                             std::find(std::begin(before_page), std::end(before_page), pixel) ==
                                 std::end(before_page);
        }
    }
    sample.fingerprint = hash;
    return sample;
}

} // namespace quillora::bench
