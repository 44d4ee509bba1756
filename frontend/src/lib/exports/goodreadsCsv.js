// The books as a CSV that Goodreads' "Import books from a CSV" reads: every shelf, the tags as
// shelves of their own, the ISBNs, and the notes of each log as the review.
import Papa from 'papaparse';
import { isbn10Of } from '../imports/isbn.js';
import { shelfOf } from '../shelves.js';
import { joinTagList, tagsOf } from '../tags.js';
import { cellOf, notesOf, wholeRatingOf } from './exportCells.js';

const COLUMNS = [
  'Title',
  'Author',
  'ISBN',
  'ISBN13',
  'My Rating',
  'Year Published',
  'Date Read',
  'Date Added',
  'Exclusive Shelf',
  'Bookshelves',
  'My Review',
];

// Goodreads' names of the journal's shelves; it has no shelf of its own for a book given up,
// so that one is a shelf of that name, which its importer creates.
const GOODREADS_SHELVES = {
  '': 'read',
  reading: 'currently-reading',
  'want-to-read': 'to-read',
  'did-not-finish': 'did-not-finish',
};

const goodreadsDate = (date) => cellOf(date).replaceAll('-', '/');

// A shelf name as Goodreads spells one: lower case, words joined by hyphens.
const goodreadsShelfName = (tag) => tag.toLocaleLowerCase().trim().replace(/\s+/gu, '-');

function bookRow(book, logs) {
  const shelf = GOODREADS_SHELVES[shelfOf(book, 'book').id];
  const date = goodreadsDate(book.date_finished);
  const isbn13 = cellOf(book.isbn);
  return [
    cellOf(book.title),
    cellOf(book.author),
    isbn10Of(isbn13),
    isbn13,
    wholeRatingOf(book),
    cellOf(book.year),
    date,
    date,
    shelf,
    cellOf(joinTagList([shelf, ...tagsOf(book)], goodreadsShelfName)),
    notesOf(book, logs),
  ];
}

export function goodreadsCsv(books, logs) {
  return Papa.unparse({ fields: COLUMNS, data: books.map((book) => bookRow(book, logs)) });
}
