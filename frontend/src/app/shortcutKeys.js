// The page's keyboard shortcuts, named as aria-keyshortcuts names them. A control that answers
// a shortcut carries its name in aria-keyshortcuts, and useShortcuts finds it there.

export const SEARCH_KEY = '/';
export const ADD_KEY = 'N';
export const HELP_KEY = '?';

// The shortcut to the page at `position` (from 1) in the sidebar's order.
export function pageKey(position) {
  return `Control+${position}`;
}

// The key as people read it: "Ctrl+1" for "Control+1".
export function shownKey(key) {
  return key.replace('Control+', 'Ctrl+');
}

// A tooltip naming a control and its shortcut, e.g. "Books (Ctrl+1)".
export function withKey(text, key) {
  return `${text} (${shownKey(key)})`;
}

// The aria-keyshortcuts name of a key press, or null for one no shortcut uses (Alt, Meta, or
// Control with Shift).
export function keyName(event) {
  if (event.altKey || event.metaKey) return null;
  if (event.ctrlKey) return event.shiftKey ? null : pageKeyName(event.key);
  return event.key.length === 1 ? event.key.toUpperCase() : null;
}

function pageKeyName(key) {
  return /^[1-9]$/.test(key) ? pageKey(key) : null;
}
