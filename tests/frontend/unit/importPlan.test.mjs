// Planning an import against the journal: what counts as already stored, repeats within the
// file, both modes, ids, and the logs written for notes and for a backup's logs.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { composeLog } from '../../../frontend/src/lib/entryLogs.js';
import { planImport } from '../../../frontend/src/lib/imports/planImport.js';

const book = (title, extra = {}) => ({
  title,
  author: 'Ines Duarte',
  year: 2017,
  my_rating: 4,
  date_finished: '2023-05-14',
  recommended_by: '',
  status: '',
  cover: '',
  isbn: '',
  ...extra,
});

const film = (title, extra = {}) => ({
  title,
  director: '',
  year: 2011,
  my_rating: 8,
  date_watched: '2024-01-04',
  recommended_by: '',
  status: '',
  cover: '',
  ...extra,
});

const candidate = (entry, source, extra = {}) => ({ entry, notes: '', source, ...extra });

const parsedOf = (kinds, { books = [], movies = [] }) => ({
  format: 'test',
  label: 'test file',
  kinds,
  books,
  movies,
  skipped: [{ row: 9, reason: 'the row has no title' }],
  notices: ['a notice of the file'],
});

const EMPTY = { books: [], movies: [], logs: {} };

describe('what counts as the same entry', () => {
  // [case, stored entry, imported entry, whether the import counts it as already stored]
  const cases = [
    ['the same ISBN whatever the title', book('Salt', { isbn: '9780306406157' }), book('The Salt Orchard', { isbn: '9780306406157' }), true],
    ['an ISBN-10 and its ISBN-13', book('Salt', { isbn: '0306406152' }), book('Salt', { isbn: '9780306406157' }), true],
    ['two ISBNs that differ, even with one title', book('Salt', { isbn: '9780306406157' }), book('Salt', { isbn: '9781861972712' }), false],
    ['an ISBN on one side only: title, author and year', book('Salt'), book('Salt', { isbn: '9780306406157' }), true],
    ['case and runs of spaces do not count', book('The  Salt Orchard ', { author: 'INES duarte' }), book('the salt orchard'), true],
    ['a year kept as text', book('Salt', { year: '2017' }), book('Salt'), true],
    ['another year', book('Salt', { year: 2018 }), book('Salt'), false],
    ['another author', book('Salt', { author: 'Tomas Berg' }), book('Salt'), false],
    ['a year one side lacks (StoryGraph has none)', book('Salt'), book('Salt', { year: null }), true],
    ['an author one side lacks', book('Salt', { author: '' }), book('Salt'), true],
    ['another title', book('Salt'), book('Salt II'), false],
  ];
  for (const [name, stored, imported, same] of cases) {
    test(name, () => {
      const plan = planImport({
        parsed: parsedOf(['book'], { books: [candidate(imported, 2)] }),
        stored: { ...EMPTY, books: [{ ...stored, id: '1' }] },
        mode: 'append',
      });
      assert.deepEqual(plan.counts.book, { added: same ? 0 : 1, alreadyStored: same ? 1 : 0, removed: 0 });
    });
  }

  test('a film without director (Letterboxd) is the stored film with one', () => {
    const plan = planImport({
      parsed: parsedOf(['movie'], { movies: [candidate(film('Salt Harbour'), 2)] }),
      stored: { ...EMPTY, movies: [{ ...film('salt harbour', { director: 'Ada Park' }), id: '4' }] },
      mode: 'append',
    });
    assert.equal(plan.counts.movie.alreadyStored, 1);
    assert.equal(plan.movies, null);
  });
});

describe('append', () => {
  const stored = {
    books: [
      { ...book('Stored One'), id: '3', summary_path: 'logs/books/tide.md' },
      { ...book('Stored Two'), id: '12abc', summary_path: '' },
    ],
    movies: [{ ...film('Kept Film'), id: '1' }],
    logs: { 'logs/books/salt.md': '# an older log' },
  };
  const parsed = parsedOf(['book'], {
    books: [
      candidate(book('Salt'), 2, { notes: 'Slow start.\nThen it would not let go.' }),
      candidate(book('stored one'), 3),
      candidate(book('Tide'), 4, { notes: 'Brine.' }),
      candidate(book('SALT'), 5),
      candidate(book('Ember', { status: 'reading', my_rating: null, date_finished: '' }), 6),
    ],
  });
  const plan = planImport({ parsed, stored, mode: 'append' });

  test('new entries follow the stored ones with the next free ids; the other table is untouched', () => {
    assert.deepEqual(
      plan.books.map((entry) => [entry.id, entry.title]),
      [
        ['3', 'Stored One'],
        ['12abc', 'Stored Two'],
        ['13', 'Salt'],
        ['14', 'Tide'],
        ['15', 'Ember'],
      ],
    );
    assert.equal(plan.movies, null);
    assert.deepEqual(plan.addedIds, { book: ['13', '14', '15'], movie: [] });
    assert.deepEqual(plan.counts, {
      book: { added: 3, alreadyStored: 1, removed: 0 },
      movie: { added: 0, alreadyStored: 0, removed: 0 },
    });
  });

  test("a repeat within the file is skipped with the row it repeats, after the file's own reasons", () => {
    assert.deepEqual(plan.skipped, [
      { row: 9, reason: 'the row has no title' },
      { row: 5, reason: '"SALT" by Ines Duarte (2017) repeats row 2' },
    ]);
    assert.deepEqual(plan.notices, ['a notice of the file']);
  });

  test('notes are written in the template with an empty reaction, at paths no log or entry holds', () => {
    const [salt, tide] = plan.books.slice(2);
    assert.equal(salt.summary_path, 'logs/books/salt-2.md');
    assert.equal(tide.summary_path, 'logs/books/tide-2.md');
    assert.equal(plan.books[4].summary_path, '');
    assert.deepEqual(plan.logs, [
      { path: 'logs/books/salt-2.md', content: composeLog('book', { ...salt, notes: 'Slow start.\nThen it would not let go.' }, '') },
      { path: 'logs/books/tide-2.md', content: composeLog('book', { ...tide, notes: 'Brine.' }, '') },
    ]);
    assert.match(plan.logs[0].content, /\n- Rating: 4\/5\n\n## Notes\nSlow start\.\nThen it would not let go\.\n\n## Reaction\n$/);
  });

  test('the sample shows the first entries as they will be stored', () => {
    assert.deepEqual(
      plan.sample.map(({ kind, entry }) => [kind, entry.id, entry.title]),
      [
        ['book', '13', 'Salt'],
        ['book', '14', 'Tide'],
        ['book', '15', 'Ember'],
      ],
    );
  });

  test('a file with nothing new leaves the table untouched', () => {
    const again = planImport({ parsed: parsedOf(['book'], { books: [candidate(book('Stored Two'), 2)] }), stored, mode: 'append' });
    assert.equal(again.books, null);
    assert.deepEqual(again.logs, []);
  });
});

describe('replace', () => {
  const stored = {
    books: [{ ...book('Salt'), id: '7', summary_path: 'logs/books/salt.md' }, { ...book('Gone'), id: '8' }],
    movies: [{ ...film('Kept Film'), id: '1' }],
    logs: { 'logs/books/salt.md': '# the stored log, never overwritten' },
  };

  test("the kind's table becomes exactly the file's entries, the other kind untouched", () => {
    const parsed = parsedOf(['book'], { books: [candidate(book('Salt'), 2, { notes: 'New notes.' }), candidate(book('Salt'), 3)] });
    const plan = planImport({ parsed, stored, mode: 'replace' });
    assert.deepEqual(
      plan.books.map((entry) => [entry.id, entry.title, entry.summary_path]),
      [['1', 'Salt', 'logs/books/salt-2.md']],
    );
    assert.equal(plan.movies, null);
    assert.deepEqual(plan.counts.book, { added: 1, alreadyStored: 0, removed: 2 });
    assert.deepEqual(plan.counts.movie, { added: 0, alreadyStored: 0, removed: 0 });
    assert.equal(plan.skipped.length, 2);
  });

  test('a backup replaces both tables; each log is written whole, at its own path while that is free', () => {
    const log = (title) => `# ${title} – Ada Park\n- Finished: 2024-01-02\n- Rating: 4/5\n\n## Notes\nx\n\n## Reaction\nA reaction.`;
    const parsed = parsedOf(['book', 'movie'], {
      books: [
        candidate(book('Salt'), 1, { notes: 'x', log: log('Salt'), logPath: 'logs/books/salt.md' }),
        candidate(book('Tide'), 2, { notes: 'x', log: log('Tide'), logPath: 'logs/books/tide_old_name.md' }),
        candidate(book('Ember'), 3, { notes: 'x', log: log('Ember'), logPath: '../outside.md' }),
      ],
      movies: [],
    });
    const plan = planImport({ parsed, stored, mode: 'replace' });
    assert.deepEqual(
      plan.logs.map(({ path, content }) => [path, content]),
      [
        ['logs/books/salt-2.md', log('Salt')],
        ['logs/books/tide_old_name.md', log('Tide')],
        ['logs/books/ember.md', log('Ember')],
      ],
    );
    assert.deepEqual(plan.movies, []);
    assert.deepEqual(plan.counts.movie, { added: 0, alreadyStored: 0, removed: 1 });
  });
});

test('an unknown mode is refused', () => {
  assert.throws(() => planImport({ parsed: parsedOf(['book'], {}), stored: EMPTY, mode: 'merge' }), /Unknown import mode "merge"/);
});
