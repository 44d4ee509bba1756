// What a collection page shows: search, chips, grid and table orders, statistics and counts.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { BOOKS, MOVIES } from '../../../frontend/src/pages/collection/collectionKinds.js';
import { countText } from '../../../frontend/src/lib/countText.js';
import {
  collectionStats,
  dateKey,
  sortIndicator,
  toggleTableSort,
  visibleList,
} from '../../../frontend/src/pages/collection/visibleList.js';
import { callInZone } from '../support/zone_process.mjs';

const BROWSING = {
  search: '',
  ratingFilter: null,
  sort: 'date',
  viewMode: 'grid',
  tableSort: 'date_finished',
  tableSortDir: 'desc',
};

const BOOK_LIST = [
  { id: 'a', title: 'emma', author: 'Jane Austen', year: '1815', my_rating: 4, date_finished: '2024-03-01', tags: '["Regency","Re-read"]' },
  { id: 'b', title: 'Dune', author: 'Frank Herbert', year: 1965, my_rating: 5, date_finished: '', tags: '["sci-fi"]' },
  { id: 'c', title: 'Zazie', author: 'Raymond Queneau', year: '', my_rating: 4.5, date_finished: '1970-01-01' },
  { id: 'd', title: 'Ábaco', author: 'emma Doe', year: '1999 (rev.)', my_rating: 4, date_finished: '2024-12-31', tags: '["re-read, someday"]' },
  { id: 'e', title: 'Beloved', author: 'Toni Morrison', year: null, my_rating: undefined, date_finished: '1969-07-20' },
];

const ids = (list) => list.map((entry) => entry.id).join('');
const show = (changes, list = BOOK_LIST, kind = BOOKS) => ids(visibleList(list, kind, { ...BROWSING, ...changes }));

describe('visibleList', () => {
  const cases = [
    ['latest date first; the empty date ties with 1970-01-01 in list order', {}, 'dabce'],
    ['highest rating first, no rating as 0, ties in list order', { sort: 'rating' }, 'bcade'],
    ['titles ascending by locale-aware comparison', { sort: 'title' }, 'debac'],
    ['a search in capitals finds lower-case titles and creators', { search: 'EMMA' }, 'da'],
    ['the search is not trimmed', { search: 'emma ' }, 'd'],
    ['a chip keeps its star and the half above it', { ratingFilter: 4 }, 'dac'],
    ['search and chip together', { search: 'e', ratingFilter: 5 }, 'b'],
    ['a tag keeps the entries that carry it, whatever its case; a tag holding it is another', { tagFilter: 're-read' }, 'a'],
    ['the search finds a tag', { search: 'SOMEDAY' }, 'd'],
    ['table by tags: untagged first, then by the tags as shown', { viewMode: 'table', tableSort: 'tags', tableSortDir: 'asc' }, 'cedab'],
    [
      'table by year ascending: numbers at the start, the rest as 0',
      { viewMode: 'table', tableSort: 'year', tableSortDir: 'asc' },
      'ceabd',
    ],
    [
      'table by year descending keeps the ties at 0 in list order',
      { viewMode: 'table', tableSort: 'year', tableSortDir: 'desc' },
      'dbace',
    ],
    [
      'table by date ascending puts the empty date with 1970-01-01',
      { viewMode: 'table', tableSortDir: 'asc' },
      'ebcad',
    ],
    ['table by title', { viewMode: 'table', tableSort: 'title', tableSortDir: 'asc' }, 'debac'],
    [
      'table by source, all empty, keeps the list order',
      { viewMode: 'table', tableSort: 'recommended_by', tableSortDir: 'desc' },
      'abcde',
    ],
    ['the grid order has no effect on the table', { viewMode: 'table', sort: 'title' }, 'dabce'],
  ];
  for (const [name, changes, expected] of cases) {
    test(name, () => assert.equal(show(changes), expected));
  }

  test('the movies page searches directors and sorts by date watched', () => {
    const movies = [
      { id: '1', title: 'Heat', director: 'Michael Mann', my_rating: 9, date_watched: '2020-01-01' },
      { id: '2', title: 'Ran', director: 'Akira Kurosawa', my_rating: 10, date_watched: '2021-01-01' },
    ];
    assert.equal(show({}, movies, MOVIES), '21');
    assert.equal(show({ search: 'mann' }, movies, MOVIES), '1');
  });

  test('a long list with many ties is ordered as a stable sort by date or rating orders it', () => {
    let seed = 7;
    const next = (limit) => {
      seed = (seed * 1103515245 + 12345) % 2 ** 31;
      return seed % limit;
    };
    const dates = ['', 'someday', '1969-12-31', '2024-02-29', '2024/03/05', '+275760-09-13', '2001-01-01'];
    const ratings = [0, 4.5, -1, 5, '3', 'n/a', 10, 0.1];
    const list = Array.from({ length: 3000 }, (_, index) => ({
      id: String(index),
      date_finished: dates[next(dates.length)],
      my_rating: ratings[next(ratings.length)],
    }));
    const stableOrder = (key, sign) =>
      list
        .map((entry, index) => ({ entry, index, key: key(entry) }))
        .sort((a, b) => sign * (a.key - b.key) || a.index - b.index)
        .map(({ entry }) => entry.id);
    const rating = (entry) => Number.parseFloat(entry.my_rating) || 0;
    const date = (entry) => dateKey(entry.date_finished);
    const ids = (changes) => visibleList(list, BOOKS, { ...BROWSING, ...changes }).map((entry) => entry.id);

    assert.deepEqual(ids({}), stableOrder(date, -1));
    assert.deepEqual(ids({ viewMode: 'table', tableSortDir: 'asc' }), stableOrder(date, 1));
    assert.deepEqual(ids({ sort: 'rating' }), stableOrder(rating, -1));
    assert.deepEqual(ids({ viewMode: 'table', tableSort: 'my_rating', tableSortDir: 'asc' }), stableOrder(rating, 1));
  });

  test('leaves the shared list as it was', () => {
    const copy = structuredClone(BOOK_LIST);
    visibleList(BOOK_LIST, BOOKS, { ...BROWSING, sort: 'title' });
    assert.deepEqual(BOOK_LIST, copy);
  });
});

describe('the search looks through notes, reaction and recommended by', () => {
  const log = (title, notes, reaction) =>
    `# ${title} – A\n- Finished: 2024-01-01\n- Rating: 4/5\n\n## Notes\n${notes}\n\n## Reaction\n${reaction}`;
  const LOGS = {
    'logs/books/a.md': log('Arrakis', 'Spice and Sandworms.', 'You admired the ecology.'),
    'logs/books/b.md': log('Emma', '(none)', 'A comedy of MANNERS.'),
    'logs/books/gone.md': log('Gone', 'lighthouse', 'x'),
  };
  const list = [
    { id: 'a', title: 'Arrakis', author: 'A', summary_path: 'logs/books/a.md', date_finished: '2024-03-01' },
    { id: 'b', title: 'Emma', author: 'A', recommended_by: 'Aunt Lighthouse', summary_path: 'logs/books/b.md' },
    { id: 'c', title: 'Persuasion', author: 'A', summary_path: 'logs/books/missing.md', date_finished: '2023-01-01' },
    { id: 'd', title: 'Dune', author: 'A', date_finished: '2022-01-01' },
  ];
  const found = (search, logs = LOGS) => ids(visibleList(list, BOOKS, { ...BROWSING, search }, logs));
  const cases = [
    ['a word only in the notes', 'sandworms', 'a'],
    ['a word only in the reaction, in any case', 'manners', 'b'],
    ['a word only in recommended by; another entry’s unused log counts for nothing', 'lighthouse', 'b'],
    ['the title matches once, though the log’s headline repeats it', 'arrakis', 'a'],
    ['a word of the headline only, not of title or notes, finds nothing', 'finished', ''],
    ['the template’s "(none)" is no note', 'none', ''],
    ['an entry whose log is missing matches by its row', 'persuasion', 'c'],
    ['so does an entry without a log', 'dune', 'd'],
  ];
  for (const [name, search, expected] of cases) test(name, () => assert.equal(found(search), expected));

  test('new logs for the same list are searched anew', () => {
    assert.equal(found('sandworms'), 'a');
    assert.equal(found('sandworms', { 'logs/books/b.md': log('Emma', 'Sandworms again', '') }), 'b');
    assert.equal(ids(visibleList(list, BOOKS, { ...BROWSING, search: 'sandworms' })), '', 'no logs, only rows');
  });
});

test('dateKey reads calendar dates; empty and unreadable dates count as 1970-01-01', () => {
  assert.deepEqual(
    ['2024-03-01', '1969-07-20', '', null, 'soon', '2024/03/05'].map(dateKey),
    [20240301, 19690720, 19700101, 19700101, 19700101, 20240305],
  );
});

test('dateKey gives the date as written in every time zone', () => {
  const module = new URL('../../../frontend/src/pages/collection/visibleList.js', import.meta.url).href;
  const argLists = [['2024-03-05'], ['2024/03/05'], ['March 5, 2024'], ['2024-12-31']];
  for (const timeZone of ['America/Los_Angeles', 'UTC', 'Asia/Tokyo', 'Pacific/Kiritimati']) {
    const keys = callInZone({ timeZone, module, name: 'dateKey', argLists });
    assert.deepEqual(keys, [20240305, 20240305, 20240305, 20241231], timeZone);
  }
});

describe('toggleTableSort and sortIndicator', () => {
  test('a new column starts ascending, the same column flips', () => {
    let state = { tableSort: 'date_finished', tableSortDir: 'desc' };
    const steps = [];
    for (const column of ['year', 'year', 'year', 'title']) {
      state = toggleTableSort(state, column);
      steps.push([state.tableSort, state.tableSortDir, sortIndicator(state, 'year'), sortIndicator(state, 'title')]);
    }
    assert.deepEqual(steps, [
      ['year', 'asc', '▲', '⇅'],
      ['year', 'desc', '▼', '⇅'],
      ['year', 'asc', '▲', '⇅'],
      ['title', 'asc', '⇅', '▲'],
    ]);
  });
});

describe('collectionStats and countText', () => {
  const rated = (...ratings) => ratings.map((my_rating) => ({ my_rating }));
  const cases = [
    ['an empty list', BOOKS, [], { count: 0, average: '—', top: 0 }],
    ['4, 5 and 5', BOOKS, rated(4, 5, 5), { count: 3, average: '4.7', top: 2 }],
    ['a single 4 keeps one decimal', BOOKS, rated(4), { count: 1, average: '4.0', top: 0 }],
    [
      'no rating and 0 are left out of the average',
      BOOKS,
      rated(5, undefined, 0, '', 4),
      { count: 5, average: '4.5', top: 1 },
    ],
    ['nothing rated has no average', BOOKS, rated(0, null), { count: 2, average: '—', top: 0 }],
    ['masterpieces are 9 or more', MOVIES, rated(8, 9, 10, 9.5), { count: 4, average: '9.1', top: 3 }],
  ];
  for (const [name, kind, list, expected] of cases) {
    test(name, () => assert.deepEqual(collectionStats(list, kind), expected));
  }

  test('counts are singular for one only', () => {
    assert.deepEqual(
      [0, 1, 2].map((count) => countText(count, 'book')),
      ['0 books', '1 book', '2 books'],
    );
    assert.equal(countText(1, 'movie'), '1 movie');
  });
});
