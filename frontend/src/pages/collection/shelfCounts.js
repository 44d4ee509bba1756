// The entries of one shelf, and how many each shelf holds, for the shelf tabs.
import { SHELVES, shelfOf } from '../../lib/shelves.js';

export function onShelf(entries, kind, shelf) {
  return entries.filter((entry) => shelfOf(entry, kind.type).id === shelf);
}

export function shelfCounts(entries, kind) {
  const counts = Object.fromEntries(SHELVES[kind.type].map((shelf) => [shelf.id, 0]));
  for (const entry of entries) counts[shelfOf(entry, kind.type).id] += 1;
  return counts;
}
