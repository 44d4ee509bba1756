// Calendar arithmetic: the 30-day grid, month and year cards and the years field, computed for
// fixed moments in zones east and west of UTC.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  buildActivity,
  buildDayGrid,
  buildMonthCards,
  buildYearCards,
  cellEmojis,
  parseYears,
} from '../../../frontend/src/lib/calendar.js';

const book = (date_finished) => ({ title: 'B', date_finished });
const movie = (date_watched) => ({ title: 'M', date_watched });

function grid(now, zone, books = [], movies = []) {
  return buildDayGrid(Date.parse(now), zone, buildActivity(books, movies));
}

describe('30-day grid', () => {
  // now, zone, cells, first cell's day, last cell's day, the today cell's day, its key,
  // and how many cells are dimmed before and after the window.
  const cases = [
    ['a Monday: six dimmed days on each side', '2025-12-15T12:00:00Z', 'UTC', 42, 10, 21, 15, '2025-12-15', 6, 6],
    ['a Sunday: today is the last cell', '2025-12-14T12:00:00Z', 'UTC', 35, 10, 14, 14, '2025-12-14', 5, 0],
    ['a Wednesday', '2025-12-17T08:00:00Z', 'UTC', 35, 17, 21, 17, '2025-12-17', 1, 4],
    [
      'west of UTC in the evening: keys run a day ahead',
      '2025-12-15T05:00:00Z',
      'America/Los_Angeles',
      35,
      10,
      14,
      14,
      '2025-12-15',
      5,
      0,
    ],
    [
      'east of UTC in the early morning: keys run a day behind',
      '2025-11-30T20:00:00Z',
      'Asia/Tokyo',
      42,
      27,
      7,
      1,
      '2025-11-30',
      6,
      6,
    ],
  ];
  for (const [name, now, zone, count, firstDay, lastDay, todayDay, todayKey, before, after] of cases) {
    test(name, () => {
      const cells = grid(now, zone);
      assert.equal(cells.length, count);
      assert.equal(cells[0].day, firstDay);
      assert.equal(cells.at(-1).day, lastDay);
      const marked = cells.filter((cell) => cell.today);
      assert.equal(marked.length, 1);
      assert.equal(marked[0].day, todayDay);
      assert.equal(marked[0].key, todayKey);
      assert.equal(marked[0].key, new Date(now).toISOString().slice(0, 10), 'today is the UTC date of now');
      const insideAt = cells.findIndex((cell) => !cell.outside);
      assert.equal(insideAt, before);
      assert.equal(cells.filter((cell) => !cell.outside).length, 30);
      assert.equal(cells.length - insideAt - 30, after);
      assert.ok(!marked[0].outside);
    });
  }

  test("a month's first day carries its label; other days none", () => {
    const cells = grid('2025-12-15T12:00:00Z', 'UTC');
    const labelled = cells.filter((cell) => cell.monthLabel);
    assert.deepEqual(
      labelled.map((cell) => [cell.day, cell.monthLabel]),
      [[1, 'Dec']],
    );
    const tokyo = grid('2025-11-30T20:00:00Z', 'Asia/Tokyo');
    assert.deepEqual(tokyo.find((cell) => cell.today).monthLabel, 'Dec', 'the local first of the month');
  });

  test('keys are consecutive UTC dates, also across a change of summer time', () => {
    // Berlin leaves summer time on 26 October 2025; at 23:30 local time the UTC date is the
    // local one before and after it.
    const cells = grid('2025-11-05T22:30:00Z', 'Europe/Berlin');
    const first = Date.parse(`${cells[0].key}T00:00:00Z`);
    cells.forEach((cell, index) => {
      assert.equal(cell.key, new Date(first + index * 86400000).toISOString().slice(0, 10));
      assert.equal(Number(cell.key.slice(8)), cell.day);
    });
    assert.equal(cells[0].key, '2025-10-06');
  });

  test('activity is looked up by key, dimmed cells included', () => {
    const books = [book('2025-12-15'), book('2025-12-15'), book('2025-12-15'), book('2025-11-11'), book('')];
    const movies = [movie('2025-12-15'), movie('2025-12-16')];
    const cells = grid('2025-12-15T12:00:00Z', 'UTC', books, movies);
    const byKey = Object.fromEntries(cells.map((cell) => [cell.key, cell]));
    assert.equal(cellEmojis(byKey['2025-12-15']), '📚📚🍿');
    assert.deepEqual([byKey['2025-11-11'].books, byKey['2025-11-11'].outside], [1, true]);
    assert.deepEqual([byKey['2025-12-16'].movies, byKey['2025-12-16'].outside], [1, true]);
    assert.equal(
      cells.reduce((sum, cell) => sum + cell.books + cell.movies, 0),
      6,
      'the empty date counts nowhere',
    );
  });

  test('an entry dated today by the UTC clock shows on the cell marked today', () => {
    for (const [now, zone] of [
      ['2025-12-15T05:00:00Z', 'America/Los_Angeles'],
      ['2025-11-30T20:00:00Z', 'Asia/Tokyo'],
      ['2025-06-01T00:30:00Z', 'UTC'],
    ]) {
      const todayISO = new Date(now).toISOString().slice(0, 10);
      const cells = grid(now, zone, [book(todayISO)]);
      assert.deepEqual(
        cells.filter((cell) => cell.books).map((cell) => cell.today),
        [true],
        `${zone} at ${now}`,
      );
    }
  });

  test('emojis: at most two of each kind, books first', () => {
    const cases = [
      [0, 0, ''],
      [1, 0, '📚'],
      [3, 1, '📚📚🍿'],
      [0, 5, '🍿🍿'],
    ];
    for (const [books, movies, expected] of cases) assert.equal(cellEmojis({ books, movies }), expected);
  });
});

describe('month cards', () => {
  test('twelve months up to the current one, across the year boundary', () => {
    const cards = buildMonthCards(Date.parse('2026-02-10T12:00:00Z'), 'UTC', [], []);
    assert.equal(cards.length, 12);
    assert.equal(cards[0].label, 'Mar 2025');
    assert.equal(cards[10].label, 'Jan 2026');
    assert.equal(cards.at(-1).label, 'Feb 2026');
  });

  test('a YYYY-MM-DD date is midnight UTC, so the first of a month counts earlier west of UTC', () => {
    const books = [book('2025-12-01'), book('2025-12-20'), book('someday'), book('')];
    const movies = [movie('2025-11-03')];
    const now = Date.parse('2025-12-20T12:00:00Z');
    const counts = (zone) =>
      buildMonthCards(now, zone, books, movies)
        .slice(-2)
        .map(({ label, books: b, movies: m }) => [label, b, m]);
    assert.deepEqual(counts('UTC'), [
      ['Nov 2025', 0, 1],
      ['Dec 2025', 2, 0],
    ]);
    assert.deepEqual(counts('America/New_York'), [
      ['Nov 2025', 1, 1],
      ['Dec 2025', 1, 0],
    ]);
  });
});

describe('year cards', () => {
  test('newest first, every year shown with its counts, zeros included', () => {
    const books = [book('2026-01-05'), book('2024-06-01'), book('2019-01-01')];
    const movies = [movie('2026-01-01')];
    const now = Date.parse('2026-01-10T12:00:00Z');
    assert.deepEqual(buildYearCards(now, 'UTC', books, movies, 5), [
      { year: 2026, books: 1, movies: 1 },
      { year: 2025, books: 0, movies: 0 },
      { year: 2024, books: 1, movies: 0 },
      { year: 2023, books: 0, movies: 0 },
      { year: 2022, books: 0, movies: 0 },
    ]);
    // West of UTC, 1 January counts toward the year before.
    assert.deepEqual(buildYearCards(now, 'America/Chicago', books, movies, 2), [
      { year: 2026, books: 1, movies: 0 },
      { year: 2025, books: 0, movies: 1 },
    ]);
  });

  test('the years field: whole numbers within 1 to 20, empty or 0 gives 1', () => {
    const cases = [
      ['', 1],
      ['0', 1],
      ['1', 1],
      ['5', 5],
      ['2.7', 2],
      ['20', 20],
      ['25', 20],
      ['100000', 20],
      ['-3', 1],
      ['abc', 1],
    ];
    for (const [text, expected] of cases) assert.equal(parseYears(text), expected, JSON.stringify(text));
  });
});
