// Shelves: where an entry stands. Stored in the tables' `status` column; an empty cell (and a
// table without the column) means the finished shelf, Read or Watched, as in every journal
// written before shelves existed.

export const SHELVES = {
  book: [
    { id: '', label: 'Read', finished: true },
    { id: 'reading', label: 'Reading', finished: false },
    { id: 'want-to-read', label: 'Want to read', finished: false },
    { id: 'did-not-finish', label: 'Did not finish', finished: false },
  ],
  movie: [
    { id: '', label: 'Watched', finished: true },
    { id: 'watchlist', label: 'Watchlist', finished: false },
  ],
};

// Each type's unfinished shelves by id: a journal of thousands of entries asks for every entry's
// shelf when a page is drawn.
const UNFINISHED_SHELVES = Object.fromEntries(
  Object.entries(SHELVES).map(([type, shelves]) => [
    type,
    new Map(shelves.filter((shelf) => shelf.id !== '').map((shelf) => [shelf.id, shelf])),
  ]),
);

// The shelf of an entry of `type`: its stored status, or the finished shelf for an empty or
// unknown one (a value typed by hand into the file is never taken for an unfinished shelf).
export function shelfOf(entry, type) {
  return UNFINISHED_SHELVES[type].get(entry?.status) ?? SHELVES[type][0];
}

// Whether the entry is read or watched: only these count in statistics and the calendar.
export function isFinished(entry) {
  const status = entry?.status;
  if (!status) return true;
  return !Object.values(SHELVES).some((shelves) => shelves.some((shelf) => !shelf.finished && shelf.id === status));
}
