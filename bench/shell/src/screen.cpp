#include "screen.hpp"

#include "x_window.hpp"

#include <X11/Xlib.h>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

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
    sample.width = (image->width + 1) / 2;
    sample.height = (image->height + 1) / 2;
    sample.pixels.reserve(static_cast<std::size_t>(sample.width) * sample.height);
    // Every second pixel of every second row: enough to see any change of the page.
    for (int y = 0; y < image->height; y += 2) {
        for (int x = 0; x < image->width; x += 2) {
            const std::uint32_t pixel =
                image->pixels[static_cast<std::size_t>(y) * image->width + x];
            sample.pixels.push_back(pixel);
            sample.painted = sample.painted ||
                             std::find(std::begin(before_page), std::end(before_page), pixel) ==
                                 std::end(before_page);
        }
    }
    return sample;
}

double changed_share(const view_sample& before, const view_sample& after) {
    if (before.pixels.size() != after.pixels.size() || after.pixels.empty()) {
        return 1.0;
    }
    std::size_t changed = 0;
    for (std::size_t i = 0; i < after.pixels.size(); ++i) {
        changed += before.pixels[i] != after.pixels[i] ? 1 : 0;
    }
    return static_cast<double>(changed) / static_cast<double>(after.pixels.size());
}

void write_ppm(const view_sample& sample, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << sample.width << ' ' << sample.height << "\n255\n";
    for (const std::uint32_t pixel : sample.pixels) {
        const char rgb[] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8),
                            static_cast<char>(pixel)};
        out.write(rgb, sizeof rgb);
    }
    if (!out) {
        throw std::runtime_error("cannot write the screenshot " + file.string());
    }
}

} // namespace quillora::bench
