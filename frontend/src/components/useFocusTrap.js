import { useEffect, useRef } from 'react';
import { createFocusTrap } from 'focus-trap';
import { tabbable } from 'tabbable';

const FIELDS = 'input, select, textarea';

// The first enabled field, or undefined to let the trap take the first control in tab order.
function firstField(container) {
  return tabbable(container).find((node) => node.matches(FIELDS));
}

// Holds the keyboard inside `containerRef`'s element while it is mounted: Tab and Shift+Tab
// cycle within it, the cursor starts in its first field, Escape calls `onEscape` (which decides
// whether to close), and on unmount focus goes back to where it was. A trap opened over another
// pauses it until it closes. Clicks outside pass through, so the overlay can answer them.
// When `view` changes (a dialog that turns into a form), the cursor starts afresh, since the
// control that had it is gone.
export function useFocusTrap(containerRef, onEscape, view) {
  const shownView = useRef(view);
  useEffect(() => {
    if (shownView.current === view) return;
    shownView.current = view;
    const container = containerRef.current;
    (firstField(container) ?? tabbable(container)[0])?.focus();
  }, [containerRef, view]);

  const latestOnEscape = useRef(onEscape);
  latestOnEscape.current = onEscape;
  useEffect(() => {
    const container = containerRef.current;
    const trap = createFocusTrap(container, {
      initialFocus: () => firstField(container),
      escapeDeactivates: () => {
        latestOnEscape.current();
        return false;
      },
      allowOutsideClick: true,
    });
    trap.activate();
    return () => {
      trap.deactivate();
    };
  }, [containerRef]);
}
