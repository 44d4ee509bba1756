// The dialogs' form: defaults, entries made from it, and lookups laid over it.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { BOOKS, MOVIES } from '../../../frontend/src/pages/collection/collectionKinds.js';
import {
  editedEntry,
  emptyForm,
  formChanged,
  formFromEntry,
  newEntry,
  titleProblem,
  withLookup,
} from '../../../frontend/src/pages/collection/entryForm.js';

test('defaults: not rated until the user rates, the given date', () => {
  assert.deepEqual(emptyForm(BOOKS, '2025-06-01'), {
    title: '',
    author: '',
    year: '',
    my_rating: 0,
    date_finished: '2025-06-01',
    recommended_by: '',
    notes: '',
    status: '',
    cover: null,
    tags: '',
  });
  const movie = emptyForm(MOVIES, '2025-06-01');
  assert.equal(movie.my_rating, 0);
  assert.equal(movie.date_watched, '2025-06-01');
  assert.equal(movie.cover, null);
});

test('a new entry takes the fresh id, never the form one, the trimmed title, integer year and rating', () => {
  const typed = { id: 'stale', title: ' Emma\t', year: '1999', my_rating: '5', notes: ' n ' };
  const form = { ...emptyForm(BOOKS, '2025-06-01'), ...typed };
  assert.deepEqual(newEntry(form, 'fresh', BOOKS), { ...form, id: 'fresh', title: 'Emma', year: 1999, my_rating: 5 });
  assert.equal(newEntry({ ...form, year: '' }, 'x', BOOKS).year, null);
});

describe('shelves: an unfinished entry has no date and no rating', () => {
  const cases = [
    [BOOKS, '', { date_finished: '2025-06-01', my_rating: 5, status: '' }],
    [BOOKS, 'reading', { date_finished: '', my_rating: 0, status: 'reading' }],
    [BOOKS, 'want-to-read', { date_finished: '', my_rating: 0, status: 'want-to-read' }],
    [BOOKS, 'did-not-finish', { date_finished: '', my_rating: 0, status: 'did-not-finish' }],
    [BOOKS, 'lent-out', { date_finished: '2025-06-01', my_rating: 5, status: '' }],
    [MOVIES, 'watchlist', { date_watched: '', my_rating: 0, status: 'watchlist' }],
    [MOVIES, 'reading', { date_watched: '2025-06-01', my_rating: 5, status: '' }],
  ];
  for (const [kind, status, expected] of cases) {
    test(`${kind.noun} on ${JSON.stringify(status)}`, () => {
      const form = { ...emptyForm(kind, '2025-06-01'), title: 'T', my_rating: 5, status };
      const added = newEntry(form, 'n', kind);
      const edited = editedEntry({ id: 'e', summary_path: 'logs/x.md' }, form, kind);
      for (const entry of [added, edited]) {
        assert.deepEqual(
          Object.fromEntries(Object.keys(expected).map((key) => [key, entry[key]])),
          expected,
        );
      }
    });
  }
});

describe('titleProblem', () => {
  const cases = [
    ['', 'Enter a title'],
    [undefined, 'Enter a title'],
    ['   ', 'Enter a title: spaces alone are not a title'],
    [' \t\n\u00a0\u3000', 'Enter a title: spaces alone are not a title'],
    ['\u200b\u200d\ufeff', 'Enter a title: spaces alone are not a title'],
    ['\u3164', 'Enter a title: spaces alone are not a title'],
    ['Emma', null],
    ['  Emma  ', null],
    ['שלום', null],
    ['🎬', null],
    ['?!', null],
  ];
  for (const [title, problem] of cases) {
    test(`${JSON.stringify(title)}: ${problem ?? 'accepted'}`, () => assert.equal(titleProblem(title), problem));
  }
});

test('editing keeps id and path and every member the form has not, trims the title and takes every value', () => {
  const selected = {
    id: '7',
    title: 'Heat',
    director: 'M',
    year: '1995',
    my_rating: 9,
    date_watched: '2020-01-01',
    recommended_by: 'X',
    summary_path: 'logs/movies/heat.md',
    cover: 'covers/tmdb-w300-heat.jpg',
    shelf_note: 'a column of its own',
    tags: '["heist"]',
  };
  const form = {
    ...formFromEntry(selected, '(none)'),
    title: '  Changed?  ',
    date_watched: '1999-01-01',
    director: 'Michael Mann',
    year: '',
    my_rating: 8,
    recommended_by: undefined,
    tags: '["heist","L.A., 1995"]',
  };
  assert.deepEqual(editedEntry(selected, form, MOVIES), {
    ...selected,
    title: 'Changed?',
    director: 'Michael Mann',
    year: null,
    my_rating: 8,
    date_watched: '1999-01-01',
    recommended_by: '',
    notes: '(none)',
    status: '',
    tags: '["heist","L.A., 1995"]',
  });
});

test('the form of an entry without a year shows an empty year and the log notes', () => {
  const form = formFromEntry({ id: '1', title: 'T', year: null, notes: 'stale' }, 'from log');
  assert.equal(form.year, '');
  assert.equal(form.notes, 'from log');
});

describe('withLookup', () => {
  const typed = { title: 'Emma', author: 'typed', year: '1900', cover: null };
  const cases = [
    [
      'found values replace typed ones',
      { author: 'Jane Austen', year: 1815, cover: 'c' },
      { author: 'Jane Austen', year: 1815, cover: 'c' },
    ],
    [
      'values not found keep typed ones',
      { author: '', year: null, cover: null },
      { author: 'typed', year: '1900', cover: null },
    ],
    ['a year without an author', { author: '', year: 1815, cover: null }, { author: 'typed', year: 1815, cover: null }],
  ];
  for (const [name, found, expected] of cases) {
    test(name, () => assert.deepEqual(withLookup(typed, found, BOOKS), { title: 'Emma', ...expected }));
  }
});

test('a form has changed once any field differs from how it opened, one it lacked included', () => {
  const opened = formFromEntry({ title: 'Emma', year: 1815 }, 'Witty.');
  assert.equal(formChanged({ ...opened }, opened), false);
  assert.equal(formChanged({ ...opened, notes: 'Witty!' }, opened), true);
  assert.equal(formChanged({ ...opened, cover: 'covers/openlibrary-1-M.jpg' }, opened), true, 'a looked-up cover');
});
