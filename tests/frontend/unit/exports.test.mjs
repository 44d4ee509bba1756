// The Goodreads and Letterboxd exports, each read back by the matching import into the same
// entries and notes.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { strToU8 } from 'fflate';
import Papa from 'papaparse';
import { composeLog } from '../../../frontend/src/lib/entryLogs.js';
import { goodreadsCsv } from '../../../frontend/src/lib/exports/goodreadsCsv.js';
import { letterboxdCsv } from '../../../frontend/src/lib/exports/letterboxdCsv.js';
import { readImportFile } from '../../../frontend/src/lib/imports/readImportFile.js';

const NOTES = 'Quoted "twice", with a comma,\nand a second line.\n\n## Heading kept in the notes';

// Entries as the page holds them: values read from the tables as text, ratings as numbers.
const BOOKS = [
  { id: '1', title: 'The Salt Orchard', author: 'Ines Duarte', year: '2017', my_rating: 4, date_finished: '2023-05-14', summary_path: 'logs/books/salt.md', status: '', isbn: '9780306406157', recommended_by: 'Ada', cover: 'covers/x.jpg', tags: '["Sci Fi","favourites"]' },
  { id: '2', title: 'Lanterns', author: 'Tomas Berg', year: '', my_rating: 0, date_finished: '2022-11-02', summary_path: '', status: '' },
  { id: '3', title: 'Ember, Atlas and Tide', author: 'Yuki Mori', year: 2024, my_rating: 0, date_finished: '', summary_path: '', status: 'reading', isbn: '9791032300824', tags: '["to buy"]' },
  { id: '4', title: 'A Meadow', author: 'Olu Adeyemi', year: 2020, my_rating: 0, date_finished: '', summary_path: '', status: 'want-to-read' },
  { id: '5', title: 'Quarry Songs', author: 'Ben Aldous', year: 2001, my_rating: 0, date_finished: '', summary_path: '', status: 'did-not-finish' },
];

const MOVIES = [
  { id: '1', title: 'Salt Harbour', director: 'Ada Park', year: '2011', my_rating: 9, date_watched: '2024-01-04', summary_path: 'logs/movies/salt_harbour.md', status: '', tags: '["Noir","Rewatch, soon","台北"]' },
  { id: '2', title: 'The Glass Meadow', director: 'Milan Kral, Lev Orlov', year: 1998, my_rating: 0, date_watched: '2023-07-08', summary_path: '', status: '' },
  { id: '3', title: 'Atlas of Tides', director: 'Sara Quint', year: 2020, my_rating: 0, date_watched: '', summary_path: '', status: 'watchlist' },
];

const LOGS = {
  'logs/books/salt.md': composeLog('book', { ...BOOKS[0], notes: NOTES }, 'A reaction that is not exported.'),
  'logs/movies/salt_harbour.md': composeLog('movie', { ...MOVIES[0], notes: NOTES }, ''),
};

// What the import gives back: what the service keeps of each entry, with `tags` as the service
// spells them.
function expected(entry, type, notes, tags = '') {
  const creator = type === 'book' ? 'author' : 'director';
  const date = type === 'book' ? 'date_finished' : 'date_watched';
  const back = {
    title: entry.title,
    [creator]: entry[creator],
    year: entry.year === '' ? null : Number(entry.year),
    my_rating: entry.my_rating || null,
    [date]: entry[date],
    recommended_by: '',
    status: entry.status,
    cover: '',
  };
  if (type === 'book') back.isbn = entry.isbn ?? '';
  back.tags = tags;
  return { entry: back, notes };
}

const readBack = (name, text) => readImportFile({ name, bytes: strToU8(text) });
const withoutSource = (candidates) => candidates.map(({ entry, notes }) => ({ entry, notes }));

test('the Goodreads export reads back into the same books on every shelf, with their notes', async () => {
  const text = goodreadsCsv(BOOKS, LOGS);
  const parsed = await readBack('quillora-goodreads.csv', text);
  assert.equal(parsed.format, 'goodreads');
  assert.deepEqual(withoutSource(parsed.books), [
    expected(BOOKS[0], 'book', NOTES, '["sci-fi","favourites"]'),
    expected(BOOKS[1], 'book', ''),
    expected(BOOKS[2], 'book', '', '["to-buy"]'),
    ...BOOKS.slice(3).map((entry) => expected(entry, 'book', '')),
  ]);
  assert.deepEqual(parsed.skipped, []);
  // Goodreads' own spelling of shelves, dates and both ISBNs.
  const rows = Papa.parse(text, { header: true }).data;
  assert.deepEqual(
    rows.map((row) => [row['Exclusive Shelf'], row.Bookshelves, row['Date Read'], row.ISBN, row.ISBN13]),
    [
      ['read', 'read, sci-fi, favourites', '2023/05/14', '0306406152', '9780306406157'],
      ['read', 'read', '2022/11/02', '', ''],
      ['currently-reading', 'currently-reading, to-buy', '', '', '9791032300824'],
      ['to-read', 'to-read', '', '', ''],
      ['did-not-finish', 'did-not-finish', '', '', ''],
    ],
  );
});

test('the Letterboxd export holds the watched films and reads back into the same entries', async () => {
  const text = letterboxdCsv(MOVIES, LOGS);
  assert.equal(text.split('\r\n')[0], 'Title,Year,Directors,Rating10,WatchedDate,Review,Tags');
  // Letterboxd's list has no way to quote a comma: the one in a tag becomes a space.
  assert.equal(Papa.parse(text, { header: true }).data[0].Tags, 'Noir, Rewatch soon, 台北');
  const parsed = await readBack('quillora-letterboxd.csv', text);
  assert.equal(parsed.format, 'letterboxd');
  assert.deepEqual(withoutSource(parsed.movies), [
    expected(MOVIES[0], 'movie', NOTES, '["Noir","Rewatch soon","台北"]'),
    expected(MOVIES[1], 'movie', ''),
  ]);
});

// Texts a spreadsheet would run as formulas when it opens the file.
const FORMULAS = ['=HYPERLINK("http://example.com","x")', '+1+2', '-2+3', '@SUM(A1:A2)'];

test('cells that begin like a formula go out as text no spreadsheet runs, and read back as written', async () => {
  const [title, author, director, notes] = FORMULAS;
  const logs = {
    'logs/books/f.md': composeLog('book', { title, author, notes }, ''),
    'logs/movies/f.md': composeLog('movie', { title, director, notes }, ''),
  };
  const book = { ...BOOKS[0], title, author, summary_path: 'logs/books/f.md', tags: '' };
  const movie = { ...MOVIES[0], title, director, summary_path: 'logs/movies/f.md', tags: '' };
  const files = [
    ['quillora-goodreads.csv', goodreadsCsv([book], logs), ['Title', 'Author', 'My Review'], 'books', book, 'book'],
    ['quillora-letterboxd.csv', letterboxdCsv([movie], logs), ['Title', 'Directors', 'Review'], 'movies', movie, 'movie'],
  ];
  for (const [name, text, columns, list, entry, type] of files) {
    const row = Papa.parse(text, { header: true }).data[0];
    for (const column of columns) assert.match(row[column], /^'[=+\-@]/, `${name} ${column}`);
    const parsed = await readBack(name, text);
    assert.deepEqual(withoutSource(parsed[list]), [expected(entry, type, notes)], name);
  }
});
