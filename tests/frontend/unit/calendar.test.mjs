// Calendar arithmetic: the 30-day grid, month and year cards and the years field, computed for
// fixed moments in zones east and west of UTC. A stored date is filed under the day it names in
// every zone; only today depends on the zone.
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

const ZONES = ['America/Los_Angeles', 'UTC', 'Asia/Tokyo', 'Pacific/Kiritimati'];

const book = (date_finished) => ({ title: 'B', date_finished });
const movie = (date_watched) => ({ title: 'M', date_watched });

function grid(now, zone, books = [], movies = []) {
  return buildDayGrid(Date.parse(now), zone, buildActivity(books, movies));
}

describe('30-day grid', () => {
  // now, zone, cells, first cell's day, last cell's day, the today cell's key (its local date),
  // and how many cells are dimmed before and after the window.
  const cases = [
    ['a Monday: six dimmed days on each side', '2025-12-15T12:00:00Z', 'UTC', 42, 10, 21, '2025-12-15', 6, 6],
    ['a Sunday: today is the last cell', '2025-12-14T12:00:00Z', 'UTC', 35, 10, 14, '2025-12-14', 5, 0],
    ['a Wednesday', '2025-12-17T08:00:00Z', 'UTC', 35, 17, 21, '2025-12-17', 1, 4],
    ['UTC just before midnight', '2025-12-14T23:59:59Z', 'UTC', 35, 10, 14, '2025-12-14', 5, 0],
    ['UTC at midnight', '2025-12-15T00:00:00Z', 'UTC', 42, 10, 21, '2025-12-15', 6, 6],
    [
      'west of UTC in the evening: still the day before UTC',
      '2025-12-15T05:00:00Z',
      'America/Los_Angeles',
      35,
      10,
      14,
      '2025-12-14',
      5,
      0,
    ],
    ['west of UTC after midnight', '2025-12-15T08:00:00Z', 'America/Los_Angeles', 42, 10, 21, '2025-12-15', 6, 6],
    [
      'east of UTC in the early morning: already the first of the month',
      '2025-11-30T20:00:00Z',
      'Asia/Tokyo',
      42,
      27,
      7,
      '2025-12-01',
      6,
      6,
    ],
    ['east of UTC before midnight', '2025-11-30T14:59:59Z', 'Asia/Tokyo', 35, 27, 30, '2025-11-30', 5, 0],
    [
      'UTC+14 on New Year: a new year before UTC',
      '2025-12-31T10:00:00Z',
      'Pacific/Kiritimati',
      35,
      1,
      4,
      '2026-01-01',
      2,
      3,
    ],
  ];
  for (const [name, now, zone, count, firstDay, lastDay, todayKey, before, after] of cases) {
    test(name, () => {
      const cells = grid(now, zone);
      assert.equal(cells.length, count);
      assert.equal(cells[0].day, firstDay);
      assert.equal(cells.at(-1).day, lastDay);
      const marked = cells.filter((cell) => cell.today);
      assert.equal(marked.length, 1);
      assert.equal(marked[0].key, todayKey);
      assert.equal(marked[0].day, Number(todayKey.slice(8)));
      const insideAt = cells.findIndex((cell) => !cell.outside);
      assert.equal(insideAt, before);
      assert.equal(cells.filter((cell) => !cell.outside).length, 30);
      assert.equal(cells.length - insideAt - 30, after);
      assert.ok(!marked[0].outside);
      assert.equal(cells.at(-after - 1), marked[0], 'today ends the window');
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

  test('keys are consecutive dates matching the day numbers, also across a change of summer time', () => {
    // Berlin leaves summer time on 26 October 2025, inside the window.
    const cells = grid('2025-11-05T22:30:00Z', 'Europe/Berlin');
    const first = Date.parse(`${cells[0].key}T00:00:00Z`);
    cells.forEach((cell, index) => {
      assert.equal(cell.key, new Date(first + index * 86400000).toISOString().slice(0, 10));
      assert.equal(Number(cell.key.slice(8)), cell.day);
    });
    assert.equal(cells[0].key, '2025-10-06');
    assert.equal(cells.find((cell) => cell.today).key, '2025-11-05');
  });

  test('activity is looked up by key, dimmed cells included', () => {
    const books = [book('2025-12-15'), book('2025-12-15'), book('2025-12-15'), book('2025-11-11'), book('')];
    const movies = [movie('2025-12-15'), movie('2025-12-16'), movie('2025-12-15T00:00:00Z'), movie('2025-11-31')];
    const cells = grid('2025-12-15T12:00:00Z', 'UTC', books, movies);
    const byKey = Object.fromEntries(cells.map((cell) => [cell.key, cell]));
    assert.equal(cellEmojis(byKey['2025-12-15']), '📚📚🍿');
    assert.deepEqual([byKey['2025-11-11'].books, byKey['2025-11-11'].outside], [1, true]);
    assert.deepEqual([byKey['2025-12-16'].movies, byKey['2025-12-16'].outside], [1, true]);
    assert.equal(
      cells.reduce((sum, cell) => sum + cell.books + cell.movies, 0),
      6,
      'empty dates and dates that name no day count nowhere',
    );
  });

  test("an entry dated the zone's today shows on the cell marked today, one dated the UTC date does not", () => {
    // now, zone, the local date, the UTC date
    const cases = [
      ['2026-12-17T04:00:00Z', 'America/Los_Angeles', '2026-12-16', '2026-12-17'],
      ['2026-12-16T23:00:00Z', 'Asia/Tokyo', '2026-12-17', '2026-12-16'],
      ['2026-12-31T10:00:00Z', 'Pacific/Kiritimati', '2027-01-01', '2026-12-31'],
      ['2026-06-01T00:30:00Z', 'UTC', '2026-06-01', '2026-06-01'],
    ];
    for (const [now, zone, localToday, utcToday] of cases) {
      const cells = grid(now, zone, [book(localToday)], [movie(utcToday)]);
      const today = cells.find((cell) => cell.today);
      assert.deepEqual([today.key, today.day, today.books], [localToday, Number(localToday.slice(8)), 1], zone);
      assert.equal(today.movies, localToday === utcToday ? 1 : 0, zone);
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

  test('a date counts in the month it names in every zone', () => {
    const books = [book('2025-12-01'), book('2025-12-20'), book('someday'), book(''), book('2025-12-32')];
    const movies = [movie('2025-11-30'), movie('2025-11-01')];
    const now = Date.parse('2025-12-20T12:00:00Z');
    for (const zone of ZONES) {
      const counts = buildMonthCards(now, zone, books, movies)
        .slice(-2)
        .map(({ label, books: b, movies: m }) => [label, b, m]);
      assert.deepEqual(
        counts,
        [
          ['Nov 2025', 0, 2],
          ['Dec 2025', 2, 0],
        ],
        zone,
      );
    }
  });

  test("the current month is the zone's own", () => {
    const now = Date.parse('2026-11-30T20:00:00Z');
    const currentMonths = ZONES.map((zone) => buildMonthCards(now, zone, [], []).at(-1).label);
    assert.deepEqual(currentMonths, ['Nov 2026', 'Nov 2026', 'Dec 2026', 'Dec 2026']);
  });
});

describe('what counts as activity, and the entries a day or month lists', () => {
  const now = Date.parse('2025-12-20T12:00:00Z');
  const DAY = '2025-12-15';
  const shelved = (status, kind = book) => ({ ...kind(DAY), status, id: `${kind(DAY).title}:${status || 'finished'}` });

  test('only finished entries count: not the ones reading, wanted, given up or on the watchlist', () => {
    const books = ['', 'reading', 'want-to-read', 'did-not-finish', 'typed-by-hand'].map((status) => shelved(status));
    const movies = ['', 'watchlist'].map((status) => shelved(status, movie));
    const day = grid('2025-12-20T12:00:00Z', 'UTC', books, movies).find((cell) => cell.key === DAY);
    const month = buildMonthCards(now, 'UTC', books, movies).at(-1);
    const year = buildYearCards(now, 'UTC', books, movies, 1)[0];
    const counted = { books: 2, movies: 1 };
    for (const [name, counts] of Object.entries({ day, month, year }))
      assert.deepEqual({ books: counts.books, movies: counts.movies }, counted, name);
    assert.deepEqual(
      day.entries.map((entry) => entry.id),
      ['B:finished', 'B:typed-by-hand', 'M:finished'],
    );
  });

  test("a day cell and a month card list their entries' kind, id and title, books first", () => {
    const books = [
      { id: 'b1', title: 'Dune', date_finished: DAY },
      { id: 'b2', title: 'Emma', date_finished: '2025-12-01' },
    ];
    const movies = [{ id: 'm1', title: 'Heat', date_watched: DAY }];
    const day = grid('2025-12-20T12:00:00Z', 'UTC', books, movies).find((cell) => cell.key === DAY);
    assert.deepEqual(day.entries, [
      { type: 'book', id: 'b1', title: 'Dune' },
      { type: 'movie', id: 'm1', title: 'Heat' },
    ]);
    const [november, december] = buildMonthCards(now, 'UTC', books, movies).slice(-2);
    assert.deepEqual(november.entries, []);
    assert.deepEqual(
      december.entries.map((entry) => entry.title),
      ['Dune', 'Emma', 'Heat'],
    );
  });
});

describe('year cards', () => {
  test('newest first, every year shown with its counts, zeros included, in every zone', () => {
    const books = [book('2026-01-05'), book('2024-06-01'), book('2019-01-01')];
    const movies = [movie('2026-01-01'), movie('2025-12-31')];
    const now = Date.parse('2026-01-10T12:00:00Z');
    for (const zone of ZONES) {
      assert.deepEqual(
        buildYearCards(now, zone, books, movies, 5),
        [
          { year: 2026, books: 1, movies: 1 },
          { year: 2025, books: 0, movies: 1 },
          { year: 2024, books: 1, movies: 0 },
          { year: 2023, books: 0, movies: 0 },
          { year: 2022, books: 0, movies: 0 },
        ],
        zone,
      );
    }
  });

  test("the current year is the zone's own", () => {
    const now = Date.parse('2026-12-31T12:00:00Z');
    const currentYears = ZONES.map((zone) => buildYearCards(now, zone, [], [], 1)[0].year);
    assert.deepEqual(currentYears, [2026, 2026, 2026, 2027]);
  });

  test('the years field: whole numbers within 1 to 20, 0 gives 1, no number gives null', () => {
    const cases = [
      ['', null],
      ['abc', null],
      ['-', null],
      ['0', 1],
      ['1', 1],
      ['5', 5],
      ['2.7', 2],
      ['20', 20],
      ['25', 20],
      ['100000', 20],
      ['-3', 1],
    ];
    for (const [text, expected] of cases) assert.equal(parseYears(text), expected, JSON.stringify(text));
  });
});
