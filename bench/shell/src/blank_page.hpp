// The blank page of the floor: only the journal's background colour, reporting its first screen
// as the page does, once the frame that paints it begins.
#pragma once

namespace quillora::bench {

inline constexpr const char* blank_page_markup =
    "<html style='background:rgb(247,244,239)'><script>"
    "requestAnimationFrame(()=>window.webkit.messageHandlers.firstScreen.postMessage("
    "Math.round(performance.now())))</script></html>";

} // namespace quillora::bench
