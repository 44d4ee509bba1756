// The entries whose reaction is being written after they were stored, by id. The writing
// outlives the page that started it, so the list lives here rather than in a page.
import { useSyncExternalStore } from 'react';

let underway = new Set();
const listeners = new Set();

function change(update) {
  underway = new Set(underway);
  update(underway);
  for (const listener of listeners) listener();
}

export const reactionStarted = (id) => change((ids) => ids.add(id));
export const reactionEnded = (id) => change((ids) => ids.delete(id));

function subscribe(listener) {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

// The ids of the entries whose reaction is on its way, as a set.
export function useReactionsUnderway() {
  return useSyncExternalStore(subscribe, () => underway);
}
