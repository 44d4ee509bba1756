// Reading other services' exports and Quillora's backups into journal entries: each format's
// mapping, the text and zip handling, and the files that are refused.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { describe, test } from 'node:test';
import { strToU8, zipSync } from 'fflate';
import Papa from 'papaparse';
import { readImportFile } from '../../../frontend/src/lib/imports/readImportFile.js';
import { decodeTags } from '../../../frontend/src/lib/tags.js';

const FIXTURES = new URL('../fixtures/imports/', import.meta.url);
const fixture = (name) => new Uint8Array(readFileSync(new URL(name, FIXTURES)));
const LETTERBOXD_FILES = Object.fromEntries(
  readdirSync(new URL('letterboxd/', FIXTURES)).map((name) => [name, fixture(`letterboxd/${name}`)]),
);

const read = (name, content) =>
  readImportFile({ name, bytes: typeof content === 'string' ? strToU8(content) : content });

// The values a table of cases compares: [title, creator, year, rating, date, status].
function summary(candidates) {
  return candidates.map(({ entry }) => [
    entry.title,
    entry.author ?? entry.director,
    entry.year,
    entry.my_rating,
    entry.date_finished ?? entry.date_watched,
    entry.status,
  ]);
}

describe('Goodreads library export', async () => {
  const parsed = await read('goodreads_library_export.csv', fixture('goodreads_library_export.csv'));

  test('each row on a known shelf becomes a book; off the finished shelf without rating or date', () => {
    assert.equal(parsed.format, 'goodreads');
    assert.deepEqual(parsed.kinds, ['book']);
    assert.deepEqual(parsed.movies, []);
    assert.deepEqual(summary(parsed.books), [
      ['The Salt Orchard', 'Ines Duarte', 2017, 4, '2023-05-14', ''],
      ['Lanterns for the Quarry', 'Tomas Berg', 2021, null, '2022-11-02', ''],
      ['Ember, Atlas and Tide', 'Yuki Mori', 2024, null, '', 'reading'],
      ['A Meadow Without Walls', 'Olu Adeyemi', 2020, null, '', 'want-to-read'],
      ['The Salt Orchard', 'Ines Duarte', 2017, 4, '2023-05-14', ''],
      ['Glass Harbour', 'Sara Quint', 2018, 3, '', ''],
    ]);
    assert.deepEqual(
      parsed.books.map((candidate) => candidate.source),
      [2, 3, 4, 5, 6, 7],
    );
  });

  test('ISBNs come out of their ="…" wrapping as ISBN-13, the thirteen-digit one first', () => {
    assert.deepEqual(
      parsed.books.map(({ entry }) => entry.isbn),
      ['9780306406157', '', '9781861972712', '', '9780306406157', ''],
    );
  });

  test('the review with its <br/> line breaks and the private notes become the notes', () => {
    assert.equal(parsed.books[0].notes, 'Slow start.\n\nThen it would not let go.\n\nPrivate notes:\nLent to Tomas');
    assert.equal(parsed.books[1].notes, '');
  });

  test('an unknown shelf is skipped with its reason; rereads and impossible dates are told', () => {
    assert.deepEqual(parsed.skipped, [
      { row: 8, reason: 'the shelf "favourites" is none of read, currently-reading, to-read or did-not-finish' },
    ]);
    assert.deepEqual(parsed.notices, [
      '1 book read more than once: each is one entry, dated by the last reading',
      '1 date naming no day of the calendar left empty, e.g. "2020/02/30"',
    ]);
  });

  test('an unquoted ="…" ISBN and a rating out of range', async () => {
    const header = 'Book Id,Title,Author,ISBN,ISBN13,My Rating,Exclusive Shelf\n';
    const { books, skipped } = await read('g.csv', `${header}1,A,X,="0306406152",,5,read\n2,B,Y,,,6,read\n`);
    assert.equal(books[0].entry.isbn, '9780306406157');
    assert.deepEqual(skipped, [{ row: 3, reason: 'rating "6" is not a whole number from 1 to 5' }]);
  });
});

describe('Goodreads review.json', async () => {
  const parsed = await read('review.json', readFileSync(new URL('../review.json', FIXTURES), 'utf8'));

  test('the reviews marked read become finished books, their texts the notes', () => {
    assert.equal(parsed.format, 'goodreads-reviews');
    assert.deepEqual(parsed.kinds, ['book']);
    assert.deepEqual(summary(parsed.books), [
      ['Piranesi', '', null, 5, '2024-03-02', ''],
      ['piranesi', '', null, null, '2024-04-10', ''],
      ['Middlemarch', '', null, null, '', ''],
      ['Blood Meridian', '', null, 4, '2022-08-20', ''],
    ]);
    assert.deepEqual(
      parsed.books.map(({ notes, source }) => [source, notes]),
      [[1, 'Dreamlike.'], [3, ''], [4, ''], [8, '']],
    );
    assert.ok(parsed.books.every(({ entry }) => entry.recommended_by === 'Goodreads'));
  });

  test('reviews without a title are skipped, those not marked read left out and counted', () => {
    assert.deepEqual(parsed.skipped, [
      { row: 5, reason: 'the row has no title' },
      { row: 6, reason: 'the row has no title' },
    ]);
    assert.deepEqual(parsed.notices, ['2 reviews not marked read left out']);
  });

  test('line breaks written as <br/> in a review', async () => {
    const text = JSON.stringify([{ book: 'Stoner', read_status: 'read', rating: 9, review: 'x' }, { book: 'Emma', read_status: 'read', review: 'One.<br/>Two.' }]);
    const { books, skipped } = await read('review.json', text);
    assert.deepEqual(books.map(({ notes }) => notes), ['One.\nTwo.']);
    assert.deepEqual(skipped, [{ row: 1, reason: 'rating "9" is not a whole number from 1 to 5' }]);
  });
});

describe('StoryGraph export', async () => {
  const parsed = await read('storygraph_export.csv', fixture('storygraph_export.csv'));

  test('a file that begins with a byte order mark: statuses, dates and ISBNs', () => {
    assert.equal(parsed.format, 'storygraph');
    assert.deepEqual(summary(parsed.books), [
      ['The Salt Orchard', 'Ines Duarte', null, 4, '2023-05-14', ''],
      ['Lanterns for the Quarry', 'Tomas Berg, Lev Orlov', null, 3.5, '2022-11-02', ''],
      ['Harbour Lights', 'Mara Holt', null, 3.5, '2023-02-01', ''],
      ['Ember Atlas', 'Noor Haddad', null, null, '', 'reading'],
      ['Quarry Songs', 'Ben Aldous', null, null, '', 'did-not-finish'],
      ['Tide Tables', 'Rosa Ferreira', null, null, '', 'want-to-read'],
    ]);
    // A StoryGraph id is no ISBN; an ISBN-10 is kept as its ISBN-13.
    assert.deepEqual(
      parsed.books.slice(0, 3).map(({ entry }) => entry.isbn),
      ['9780306406157', '', '9781861972712'],
    );
  });

  test('a review with a line break inside its quotes', () => {
    assert.equal(parsed.books[0].notes, 'Quiet and strange.\nI keep thinking of the orchard.');
  });

  test('the roundings are told with an example', () => {
    assert.deepEqual(parsed.notices, [
      '2 ratings in quarter stars rounded up to the next half star, e.g. 3.75 → 4',
      '1 paused book put on the Reading shelf',
    ]);
  });

  test('quarter stars go up to the next half star, half stars stay; other ratings are skipped', async () => {
    const header = 'Title,Authors,ISBN/UID,Read Status,Star Rating\n';
    const cases = [
      ['3.75', 4],
      ['3.5', 3.5],
      ['3.25', 3.5],
      ['0.25', 0.5],
      ['4.0', 4],
      ['5', 5],
      ['', null],
    ];
    const rows = cases.map(([stars], index) => `Book ${index},A,,read,${stars}`).join('\n');
    const { books, skipped } = await read('s.csv', `${header}${rows}\nBad 1,A,,read,5.5\nBad 2,A,,read,3.3\nBad 3,A,,read,four\n`);
    assert.deepEqual(
      books.map(({ entry }) => entry.my_rating),
      cases.map(([, rating]) => rating),
    );
    assert.deepEqual(
      skipped.map(({ row, reason }) => [row, reason]),
      [
        [9, 'rating "5.5" is not a number of quarter stars from 0.25 to 5'],
        [10, 'rating "3.3" is not a number of quarter stars from 0.25 to 5'],
        [11, 'rating "four" is not a number of quarter stars from 0.25 to 5'],
      ],
    );
  });
});

describe('Letterboxd export', () => {
  test('the zip: one entry per film, rewatches folded, the watchlist its own shelf, reviews as notes', async () => {
    const parsed = await read('letterboxd-someone-2024-02-03.zip', zipSync({ ...LETTERBOXD_FILES, 'profile.csv': strToU8('x\n') }));
    assert.equal(parsed.format, 'letterboxd');
    assert.deepEqual(parsed.kinds, ['movie']);
    // Salt Harbour: the rating of ratings.csv (4 stars) rather than that of the last diary
    // entry (4.5), the date of the later of its two watches.
    assert.deepEqual(summary(parsed.movies), [
      ['Salt Harbour', '', 2011, 8, '2024-01-04', ''],
      ['The Glass Meadow', '', 1998, null, '2023-07-08', ''],
      ['Ember Lane', '', 2005, 1, '', ''],
      ['Atlas of Tides', '', 2020, null, '', 'watchlist'],
    ]);
    assert.equal(parsed.movies[1].notes, 'Patient, odd, lovely.\nThe long shot at the end.');
    assert.deepEqual(parsed.notices, [
      'Star ratings are points out of 10 in the journal, e.g. 3.5 ★ → 7/10',
      '1 film watched more than once: each is one entry, dated by the latest watch, e.g. "Salt Harbour"',
      '1 watched film without a diary date: no date watched, e.g. "Ember Lane"',
      "Letterboxd's export names no directors: each film's director is left empty",
    ]);
  });

  test('diary.csv alone: the latest watch gives the date and the rating', async () => {
    const parsed = await read('diary.csv', LETTERBOXD_FILES['diary.csv']);
    assert.deepEqual(summary(parsed.movies), [
      ['Salt Harbour', '', 2011, 9, '2024-01-04', ''],
      ['The Glass Meadow', '', 1998, null, '2023-07-08', ''],
    ]);
  });

  test('a watchlist chosen alone is known by its name', async () => {
    const parsed = await read('my-watchlist.csv', LETTERBOXD_FILES['watchlist.csv']);
    assert.deepEqual(summary(parsed.movies), [['Atlas of Tides', '', 2020, null, '', 'watchlist']]);
  });

  test('a rating that is no number of half stars skips its row, named with its file', async () => {
    const diary = 'Date,Name,Year,Letterboxd URI,Rating,Rewatch,Tags,Watched Date\n2024-01-01,Tide,2001,u,7,,,2024-01-01\n';
    const parsed = await read('export.zip', zipSync({ 'diary.csv': strToU8(diary), 'watched.csv': LETTERBOXD_FILES['watched.csv'] }));
    assert.deepEqual(parsed.skipped, [{ row: 2, reason: 'diary.csv: rating "7" is not a number of half stars from 0.5 to 5' }]);
    assert.equal(parsed.movies.length, 3);
  });
});

test("each service's tags come in: Goodreads shelves but the exclusive ones, StoryGraph's and Letterboxd's tags", async () => {
  const cases = [
    ['goodreads_library_export.csv', fixture('goodreads_library_export.csv'), 'books', [['slow-burn', 'Favourites'], [], ['to-lend'], [], [], []]],
    ['storygraph_export.csv', fixture('storygraph_export.csv'), 'books', [['literary', 'salt'], [], ['sea; storms', '"night" reads'], [], [], []]],
    // A film's tags from every diary row, each once whatever its case.
    ['diary.csv', LETTERBOXD_FILES['diary.csv'], 'movies', [['sea', 'harbour', '港口'], []]],
  ];
  for (const [name, content, list, tags] of cases) {
    const parsed = await read(name, content);
    assert.deepEqual(
      parsed[list].map(({ entry }) => decodeTags(entry.tags)),
      tags,
      name,
    );
  }
});

describe('IMDb ratings export', async () => {
  const parsed = await read('imdb_ratings.csv', fixture('imdb_ratings.csv'));

  test('Windows-1252 text is read as such and said so', () => {
    assert.equal(parsed.movies[0].entry.title, 'Café Nocturne');
    assert.equal(parsed.notices[0], '"imdb_ratings.csv" is not UTF-8 text; it was read as Windows-1252');
  });

  test('films of every spelling of the type are kept, dated by the day they were rated; others skipped', () => {
    assert.equal(parsed.format, 'imdb');
    assert.deepEqual(summary(parsed.movies), [
      ['Café Nocturne', 'Lise Garnier', 2012, 8, '2024-02-10', ''],
      ['The Long Harbour', 'Milan Kral, Ada Park', 2015, 7, '2023-11-20', ''],
      ['Meadowlark', 'Ben Aldous', 1999, 10, '2022-06-15', ''],
    ]);
    assert.deepEqual(parsed.skipped, [{ row: 3, reason: '"Night Shift" is a TV Episode; only films are imported' }]);
    assert.match(parsed.notices[1], /the day each film was rated is taken as the day it was watched/);
  });
});

describe('Quillora backups', () => {
  const log = '# Tide – Ada Park\n- Finished: 2024-01-02\n- Rating: 4/5\n\n## Notes\nSalt, again.\n\n## Reaction\nA fine reaction.';
  const book = {
    title: 'Tide',
    author: 'Ada Park',
    year: 2001,
    my_rating: 4,
    date_finished: '2024-01-02',
    recommended_by: 'Milan',
    id: '17',
    summary_path: 'logs/books/tide.md',
    status: '',
    cover: 'covers/openlibrary-1-M.jpg',
    tags: '["Salt, \\"sea\\"; tide","海"]',
  };
  // A film's ISBN is no field the import names, and comes across all the same.
  const movie = { title: 'Ember', director: 'Lev Orlov', year: '', my_rating: 0, date_watched: '', id: '3', summary_path: '', status: 'watchlist', isbn: '9780306406157' };
  // Everything but the id and log path, which the import gives anew.
  const { id, summary_path: logPath, ...kept } = book;
  const expectedBook = { entry: { ...kept, isbn: '', tags: book.tags }, notes: 'Salt, again.', log, logPath };
  const expectedMovie = {
    entry: { title: 'Ember', director: 'Lev Orlov', year: null, my_rating: null, date_watched: '', recommended_by: '', status: 'watchlist', cover: '', tags: '' },
    notes: '',
  };

  test('the JSON document: both kinds, every stored value kept, each entry with its whole log', async () => {
    const text = JSON.stringify({ books: [book, { ...book, title: ' ' }], movies: [movie], logs: { [book.summary_path]: log } });
    const parsed = await read('quillora-backup.json', text);
    assert.equal(parsed.format, 'quillora');
    assert.deepEqual(parsed.kinds, ['book', 'movie']);
    assert.deepEqual(parsed.books, [{ ...expectedBook, source: 1 }]);
    assert.deepEqual(parsed.movies, [{ ...expectedMovie, entry: { ...expectedMovie.entry, isbn: movie.isbn }, source: 1 }]);
    assert.deepEqual(parsed.skipped, [{ row: 2, reason: 'books: the entry has no title' }]);
  });

  test('a half star is kept; a rating off the scale skips its entry with the reason', async () => {
    const rated = (title, my_rating) => ({ ...book, title, my_rating, summary_path: '' });
    const books = [rated('Half', '4.5'), rated('Odd', '4.3'), rated('Seven', 7), rated('Cleared', '0'), rated('Word', 'abc')];
    const text = JSON.stringify({ books, movies: [{ ...movie, my_rating: 7.5 }], logs: {} });
    const parsed = await read('quillora-backup.json', text);
    assert.deepEqual(
      parsed.books.map(({ entry }) => [entry.title, entry.my_rating]),
      [
        ['Half', 4.5],
        ['Cleared', null],
      ],
    );
    assert.deepEqual(parsed.skipped, [
      { row: 2, reason: 'books: rating "4.3" is not a number of half stars from 0.5 to 5' },
      { row: 3, reason: 'books: rating "7" is not a number of half stars from 0.5 to 5' },
      { row: 5, reason: 'books: rating "abc" is not a number of half stars from 0.5 to 5' },
      { row: 1, reason: 'movies: rating "7.5" is not a whole number from 1 to 10' },
    ]);
  });

  test('the journal zip: tables read as CSV, logs as text; covers and settings are not imported', async () => {
    // The table as the server writes it, tags and all.
    const books = Papa.unparse([Object.keys(book), Object.values(book)]);
    const movies = 'title,director,year,my_rating,date_watched,recommended_by,id,summary_path,status\r\nEmber,Lev Orlov,,,,,3,,watchlist\r\n';
    const zip = zipSync({
      'books.csv': strToU8(books),
      'movies.csv': strToU8(movies),
      'logs/books/tide.md': strToU8(log),
      'covers/openlibrary-1-M.jpg': new Uint8Array([0xff, 0xd8]),
      '.env': strToU8('GEMINI_API_KEY=x\n'),
    });
    const parsed = await read('quillora-journal.zip', zip);
    assert.equal(parsed.format, 'quillora');
    assert.deepEqual(parsed.books, [{ ...expectedBook, source: 2 }]);
    assert.deepEqual(parsed.movies, [{ ...expectedMovie, source: 2 }]);
    assert.deepEqual(parsed.notices, [
      "1 cover in the zip not imported: an entry shows its cover only where this journal's covers folder holds it",
      "The zip's settings (.env) are not imported: API keys stay as they are in Settings",
    ]);
  });
});

describe('files that are refused', () => {
  const oneBook = 'Book Id,Title,Author,My Rating,Exclusive Shelf\n1,A,X,5,read\n';
  const zipOf = (files) => zipSync(Object.fromEntries(Object.entries(files).map(([name, text]) => [name, strToU8(text)])));
  const cases = [
    ['an empty file', 'a.csv', new Uint8Array(0), /"a\.csv" is empty$/],
    ['a byte order mark and blank lines', 'a.csv', new Uint8Array([0xef, 0xbb, 0xbf, 0x0d, 0x0a, 0x20]), /is empty/],
    ['a header without rows', 'a.csv', 'Book Id,Title,Author,My Rating,Exclusive Shelf\r\n', /is a Goodreads library export that holds no entries/],
    [
      'a CSV of no service known',
      'notes.csv',
      'name,score\nx,1\n',
      /"notes\.csv" is not an export Quillora can import: expected a Goodreads library export or review\.json, a StoryGraph export, a Letterboxd export .* an IMDb ratings export, or a Quillora backup/,
    ],
    [
      'missing columns, named',
      'g.csv',
      'Book Id,Title,Author\n1,A,X\n',
      /"g\.csv" looks like a Goodreads library export but lacks the columns "My Rating", "Exclusive Shelf"/,
    ],
    ['one missing column', 'i.csv', 'Const,Title,Title Type,Date Rated\n', /lacks the column "Your Rating"$/],
    ['a quote never closed', 'g.csv', `${oneBook}2,"B,X,5,read\n`, /"g\.csv" is not readable CSV: Quoted field unterminated in row 3/],
    ['JSON that is not a backup', 'b.json', '{"books": []}', /"b\.json" is not a Quillora backup: expected an object with the lists "books" and "movies"/],
    ['broken JSON', 'b.json', '{"books": [', /"b\.json" is not a Quillora backup: it is not JSON/],
    ['a list that holds no reviews', 'r.json', '[1, 2]', /"r\.json" is not a Goodreads review\.json: expected a list of reviews$/],
    ['a broken list', 'r.json', '[{"book": ', /"r\.json" is not a Goodreads review\.json: it is not JSON/],
    ['reviews none of them read', 'r.json', '[{"book": "A", "read_status": "to-read"}]', /is a Goodreads review\.json that holds no entries$/],
    ['a zip with a path out of its folder', 'x.zip', zipOf({ 'diary.csv': 'x', '../diary.csv': 'x' }), /"x\.zip" holds "\.\.\/diary\.csv", a path that leaves the zip's folder/],
    ['a zip with an absolute path', 'x.zip', zipOf({ '/etc/diary.csv': 'x' }), /holds "\/etc\/diary\.csv", a path that leaves/],
    ['a zip with a Windows path out of its folder', 'x.zip', zipOf({ 'logs\\..\\..\\x.md': 'x' }), /a path that leaves the zip's folder/],
    ['a zip of something else', 'x.zip', zipOf({ 'photo.jpg': 'x' }), /"x\.zip" is neither a Letterboxd export \(diary\.csv, watched\.csv, \.\.\.\) nor a Quillora journal/],
    ['a zip that is cut short', 'x.zip', zipOf({ 'diary.csv': oneBook }).slice(0, 40), /"x\.zip" is not a zip that can be read/],
    ['a Letterboxd file without its columns', 'x.zip', zipOf({ 'ratings.csv': 'Date,Name,Letterboxd URI\n' }), /"x\.zip\/ratings\.csv" looks like a Letterboxd ratings\.csv but lacks the columns "Year", "Rating"/],
  ];
  for (const [name, fileName, content, message] of cases) {
    test(name, () => assert.rejects(read(fileName, content), message));
  }

  test('a file over 100 MB, naming the limit', async () => {
    const bytes = new Uint8Array(100 * 1024 * 1024 + 1);
    await assert.rejects(read('huge.csv', bytes), /^Error: "huge\.csv" is larger than 100 MB, the most an import reads$/);
  });

  // The sizes a zip declares are checked before anything is unpacked: a small stored entry
  // declared in the central directory as 200 MB stands for a zip bomb.
  test('a zip that would unpack to more than 100 MB', async () => {
    const zip = zipSync({ 'diary.csv': strToU8('Date,Name,Year\n') }, { level: 0 });
    const directory = zip.findIndex((byte, at) => byte === 0x50 && zip[at + 1] === 0x4b && zip[at + 2] === 1 && zip[at + 3] === 2);
    new DataView(zip.buffer).setUint32(directory + 24, 200 * 1024 * 1024, true);
    await assert.rejects(read('bomb.zip', zip), /"bomb\.zip" unpacks to more than 100 MB, the most an import reads/);
  });
});
