// Where the web process rasterises the page: on the GPU where the computer has one, else with
// Skia's own CPU rasteriser.
#pragma once

#include <filesystem>

namespace quillora::shell {

// Whether `dri_folder` offers a render node (renderD128, ...): a GPU that GL can draw on.
bool has_render_node(const std::filesystem::path& dri_folder);

// Without a render node Mesa emulates GL on the CPU, and WebKit's GPU rasterising through that
// emulation is slower and holds more memory than Skia's CPU rasteriser: then the web process is
// told to rasterise on the CPU (WEBKIT_SKIA_ENABLE_CPU_RENDERING). Compositing stays on, so the
// page looks the same. A value already in the environment is kept. Call it before any thread
// or web process starts: it changes the environment the web process inherits.
void choose_rasterizer(const std::filesystem::path& dri_folder = "/dev/dri");

} // namespace quillora::shell
