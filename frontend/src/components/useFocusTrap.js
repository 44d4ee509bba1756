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
export function useFocusTrap(containerRef, onEscape) {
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
