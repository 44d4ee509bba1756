// The entries whose reaction is being written after they were stored, by id. The writing
// outlives the page that started it, so the list lives here rather than in a page.
import { useSyncExternalStore } from 'react';
import { createSharedValue } from '../../lib/sharedValue.js';

const underway = createSharedValue(new Set());

function change(update) {
  const ids = new Set(underway.get());
  update(ids);
  underway.set(ids);
}

export const reactionStarted = (id) => change((ids) => ids.add(id));
export const reactionEnded = (id) => change((ids) => ids.delete(id));

// The ids of the entries whose reaction is on its way, as a set.
export function useReactionsUnderway() {
  return useSyncExternalStore(underway.subscribe, underway.get);
}
