// An imported entry with the journal's members, in the tables' order, and the journal's shelf
// rule: an entry that is not on the finished shelf has no rating and no date.
import { ENTRY_KINDS } from '../entryKinds.js';
import { shelfOf } from '../shelves.js';

export function journalEntry(
  type,
  { title, creator = '', year = null, rating = null, date = '', recommendedBy = '', status = '', cover = '', isbn = '' },
) {
  const kind = ENTRY_KINDS[type];
  const finished = shelfOf({ status }, type).finished;
  const entry = {
    title: title.trim(),
    [kind.creatorField]: creator.trim(),
    year,
    my_rating: finished ? rating : null,
    [kind.dateField]: finished ? date : '',
    recommended_by: recommendedBy,
    status,
    cover,
  };
  if (type === 'book') entry.isbn = isbn;
  return entry;
}
