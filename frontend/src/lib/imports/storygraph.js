// The StoryGraph's export: one row per book, ratings in quarter stars, no publication year.
import { countText } from '../countText.js';
import { cellText } from './cellValues.js';
import { isbn13FromCell } from './isbn.js';
import { journalEntry } from './journalEntry.js';
import { nearestHalfStar } from '../ratings.js';
import { splitTagList } from '../tags.js';

// A paused book is still being read, as far as the journal's shelves go.
const SHELVES = {
  read: '',
  'currently-reading': 'reading',
  paused: 'reading',
  'to-read': 'want-to-read',
  'did-not-finish': 'did-not-finish',
};

// Quarter stars to the journal's half stars by nearestHalfStar: 3.75 gives 4, 4.25 gives 4.5.
function starRating(value, tally) {
  const text = cellText(value);
  if (text === '') return { rating: null };
  const stars = Number(text);
  if (!Number.isFinite(stars) || stars <= 0 || stars > 5 || !Number.isInteger(stars * 4)) {
    return { problem: `rating "${text}" is not a number of quarter stars from 0.25 to 5` };
  }
  const rating = nearestHalfStar(stars);
  if (rating !== stars) tally.note('quarterStars', `${text} → ${rating}`);
  return { rating };
}

const WRITTEN_DAY = /\d{4}[/-]\d{1,2}[/-]\d{1,2}/g;

// The last day of "Dates Read" ("2023/01/02-2023/01/20, 2024/03/01-2024/03/09"), for a book
// whose "Last Date Read" is empty.
function lastDateRead(cells) {
  const last = cellText(cells['Last Date Read']);
  if (last) return last;
  const days = cellText(cells['Dates Read']).match(WRITTEN_DAY) ?? [''];
  return days[days.length - 1];
}

function readRow(cells, tally) {
  const status = cellText(cells['Read Status']).toLowerCase();
  if (!Object.hasOwn(SHELVES, status)) {
    return { problem: `the read status "${cells['Read Status']}" is none of read, currently-reading, paused, to-read or did-not-finish` };
  }
  if (status === 'paused') tally.note('paused');
  const { rating, problem } = starRating(cells['Star Rating'], tally);
  if (problem) return { problem };
  return {
    entry: journalEntry('book', {
      title: cellText(cells.Title),
      creator: cellText(cells.Authors),
      rating,
      date: tally.date(lastDateRead(cells)),
      status: SHELVES[status],
      isbn: isbn13FromCell(cells['ISBN/UID']),
      tags: splitTagList(cellText(cells.Tags)),
    }),
    notes: cellText(cells.Review),
  };
}

export const STORYGRAPH = {
  format: 'storygraph',
  label: 'StoryGraph export',
  kind: 'book',
  signature: ['Read Status', 'ISBN/UID', 'Star Rating'],
  columns: ['Title', 'Authors', 'Read Status', 'Star Rating'],
  readRow,
  wording: {
    quarterStars: (count, example) =>
      `${countText(count, 'rating')} in quarter stars rounded up to the next half star, e.g. ${example}`,
    paused: (count) => `${countText(count, 'paused book')} put on the Reading shelf`,
  },
};
