// Goodreads' library export (goodreads_library_export.csv): one row per book on any shelf.
import { countText } from '../countText.js';
import { cellText, wholeRating, yearFromCell } from './cellValues.js';
import { isbn13FromCell } from './isbn.js';
import { journalEntry } from './journalEntry.js';
import { splitTagList } from '../tags.js';

// Goodreads' exclusive shelves, and the names people give a shelf of books they gave up on.
const SHELVES = {
  read: '',
  'currently-reading': 'reading',
  'to-read': 'want-to-read',
  'did-not-finish': 'did-not-finish',
  dnf: 'did-not-finish',
  abandoned: 'did-not-finish',
};

const PRIVATE_NOTES_LABEL = 'Private notes:';

// Goodreads writes a review's line breaks as <br/>.
export function reviewText(html) {
  return cellText(html).replace(/<br\s*\/?>/gi, '\n');
}

function notesOf(cells) {
  const review = reviewText(cells['My Review']);
  const privateNotes = cellText(cells['Private Notes']);
  if (!privateNotes) return review;
  return [review, `${PRIVATE_NOTES_LABEL}\n${privateNotes}`].filter(Boolean).join('\n\n');
}

// The shelves other than the exclusive one are the book's tags; Goodreads lists the exclusive
// shelf among "Bookshelves" too, and the other exclusive names mean nothing more than the shelf.
function tagsOf(cells) {
  return splitTagList(cellText(cells.Bookshelves)).filter((shelf) => !Object.hasOwn(SHELVES, shelf.toLowerCase()));
}

function readRow(cells, tally) {
  const shelfName = cellText(cells['Exclusive Shelf']).toLowerCase();
  if (!Object.hasOwn(SHELVES, shelfName)) {
    return { problem: `the shelf "${cells['Exclusive Shelf']}" is none of read, currently-reading, to-read or did-not-finish` };
  }
  const { rating, problem } = wholeRating(cells['My Rating'], 1, 5, '0');
  if (problem) return { problem };
  if (Number(cellText(cells['Read Count'])) > 1) tally.note('rereads');
  return {
    entry: journalEntry('book', {
      title: cellText(cells.Title),
      creator: cellText(cells.Author),
      year: yearFromCell(cells['Original Publication Year']) ?? yearFromCell(cells['Year Published']),
      rating,
      date: tally.date(cells['Date Read']),
      status: SHELVES[shelfName],
      isbn: isbn13FromCell(cells.ISBN13) || isbn13FromCell(cells.ISBN),
      tags: tagsOf(cells),
    }),
    notes: notesOf(cells),
  };
}

export const GOODREADS_LIBRARY = {
  format: 'goodreads',
  label: 'Goodreads library export',
  kind: 'book',
  signature: ['Exclusive Shelf', 'Book Id'],
  columns: ['Title', 'Author', 'My Rating', 'Exclusive Shelf'],
  readRow,
  wording: {
    rereads: (count) => `${countText(count, 'book')} read more than once: each is one entry, dated by the last reading`,
  },
};
