import { useEffect, useState } from 'react';
import { HELP_KEY, keyName } from './shortcutKeys.js';

// Typing in a field or a dialog that holds the keyboard keeps the keys for itself.
function keysTakenElsewhere(target) {
  const typing = target instanceof Element && (target.matches('input, textarea, select') || target.isContentEditable);
  return typing || document.querySelector('[aria-modal="true"]') !== null;
}

// The control named by `name` in its aria-keyshortcuts takes the key: a field gets the cursor,
// anything else is pressed. False when nothing on the screen answers the key.
function pressControlFor(name) {
  const control = [...document.querySelectorAll('[aria-keyshortcuts]')].find(
    (element) => element.getAttribute('aria-keyshortcuts') === name,
  );
  if (!control) return false;
  if (control.matches('input, textarea, select')) control.focus();
  else control.click();
  return true;
}

// The page's keyboard shortcuts: "?" opens the shortcuts panel, every other key goes to the
// control that names it (see shortcutKeys.js); none until `ready`. Gives the panel's
// { isOpen, onClose }.
export function useShortcuts(ready) {
  const [isOpen, setOpen] = useState(false);
  useEffect(() => {
    if (!ready) return undefined;
    const onKeyDown = (event) => {
      if (event.defaultPrevented || keysTakenElsewhere(event.target)) return;
      const name = keyName(event);
      if (name === HELP_KEY) setOpen(true);
      else if (!name || !pressControlFor(name)) return;
      event.preventDefault();
    };
    document.addEventListener('keydown', onKeyDown);
    return () => document.removeEventListener('keydown', onKeyDown);
  }, [ready]);
  return { isOpen, onClose: () => setOpen(false) };
}
