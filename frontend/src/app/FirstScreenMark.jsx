import { useEffect } from 'react';
import { useAfterFirstPaint } from '../components/useAfterFirstPaint.js';

// Drawn beside the first real screen (onboarding, the journal or the unreachable notice, never
// the loading screen): once the frame that paints it has been drawn, the document is marked and
// the desktop shell, when the page runs in it, told how long that took from the navigation's
// start. A caret or an animation that never stops cannot hide this moment, as it can from a
// look at the pixels.
export function FirstScreenMark() {
  const painted = useAfterFirstPaint();
  useEffect(() => {
    const root = document.documentElement;
    if (!painted || root.dataset.firstScreen) return;
    root.dataset.firstScreen = 'shown';
    window.webkit?.messageHandlers?.firstScreen?.postMessage(Math.round(performance.now()));
  }, [painted]);
  return null;
}
