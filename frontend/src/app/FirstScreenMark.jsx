import { useLayoutEffect } from 'react';

let markDrawn;
// Settles once the frame that paints the first real screen has been drawn.
export const firstScreenDrawn = new Promise((resolve) => {
  markDrawn = resolve;
});

// Drawn beside the first real screen (onboarding, the journal or the unreachable notice, never
// the loading screen): in the frame that paints it, the document is marked and the desktop
// shell, when the page runs in it, told the time from the navigation's start. The time is
// taken as that frame begins, so work the screen's effects do after it is not counted; and a
// caret or an animation that never stops cannot hide the moment, as it can from the pixels.
export function FirstScreenMark() {
  useLayoutEffect(() => {
    const root = document.documentElement;
    if (root.dataset.firstScreen) return undefined;
    const frame = requestAnimationFrame(() => {
      root.dataset.firstScreen = 'shown';
      window.webkit?.messageHandlers?.firstScreen?.postMessage(Math.round(performance.now()));
      setTimeout(markDrawn);
    });
    return () => cancelAnimationFrame(frame);
  }, []);
  return null;
}
