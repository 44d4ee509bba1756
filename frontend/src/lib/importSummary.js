// What the Goodreads import tells the user once the journal has stored its books.
import { countText } from './countText.js';

// "1 was", "3 were".
export function were(count) {
  return count === 1 ? '1 was' : `${count} were`;
}

// `mode` "append" or "replace"; `added`, `alreadyStored` and `repeated` as combineImport counts
// them. E.g. "Imported 3 books; 2 were already in your journal".
export function importSummary({ mode, added, alreadyStored, repeated }) {
  const parts = [];
  if (mode === 'replace') parts.push(`Replaced your books with ${countText(added, 'imported book')}`);
  else parts.push(added === 0 ? 'No new books' : `Imported ${countText(added, 'book')}`);
  if (alreadyStored > 0) parts.push(`${were(alreadyStored)} already in your journal`);
  if (repeated > 0) parts.push(`${were(repeated)} repeated in the file`);
  return parts.join('; ');
}
