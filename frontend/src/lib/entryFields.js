// What an entry of the journal holds, in one place: the two tables and their columns in the
// stored order, the columns a table gains on first use, and the members an entry carries that
// its log keeps instead of the table. The data server keeps the same lists
// (server/store/entry_fields.hpp); a test compares the two, and the server refuses a member
// that is in neither list rather than drop it.
export const ENTRY_TABLES = {
  books: {
    part: 'books',
    type: 'book',
    file: 'books.csv',
    entryMember: 'book',
    creatorField: 'author',
    dateField: 'date_finished',
    fields: ['title', 'author', 'year', 'my_rating', 'date_finished', 'recommended_by', 'id', 'summary_path'],
  },
  movies: {
    part: 'movies',
    type: 'movie',
    file: 'movies.csv',
    entryMember: 'movie',
    creatorField: 'director',
    dateField: 'date_watched',
    fields: ['title', 'director', 'year', 'my_rating', 'date_watched', 'recommended_by', 'id', 'summary_path'],
  },
};

// Columns a table gains the first time an entry carries a value for them: the shelf, the
// stored cover's path, the ISBN an import matched by, the tags (see tags.js).
export const OPTIONAL_FIELDS = ['status', 'cover', 'isbn', 'tags'];

// Members the page sends with an entry that live in its log (summary_path), not its table.
export const LOG_MEMBERS = ['notes', 'reaction'];

// The table of an entry type ('book' or 'movie').
export const TABLE_OF_TYPE = Object.fromEntries(Object.values(ENTRY_TABLES).map((table) => [table.type, table]));

// Every member a stored entry of `type` may have, in the order a new table writes them.
export function storedFields(type) {
  return [...TABLE_OF_TYPE[type].fields, ...OPTIONAL_FIELDS];
}
