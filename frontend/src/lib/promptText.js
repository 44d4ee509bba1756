// Pieces of text the AI prompts share.
import { ENTRY_KINDS } from './entryKinds.js';
import { shelfOf } from './shelves.js';

// " (<year>)", left out when the entry has none (imported books have a null year).
export function yearText(year) {
  return year === null || year === undefined || year === '' ? '' : ` (${year})`;
}

// An imported entry may have no rating at all.
function ratingText(rating) {
  return rating === null || rating === undefined || rating === '' ? '?' : String(rating);
}

// How an entry of `type` stands: "<rating>/<scale>" once finished, else its shelf (an entry not
// yet read or watched has no rating to tell).
export function standingText(entry, type) {
  const shelf = shelfOf(entry, type);
  return shelf.finished ? `${ratingText(entry.my_rating)}/${ENTRY_KINDS[type].scale}` : shelf.label;
}
