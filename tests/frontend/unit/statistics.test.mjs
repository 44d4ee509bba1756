// The Statistics page's figures: which entries count, year boundaries in every zone, ratings
// given as text or not at all, names typed in different ways, the goal's pace and the year in
// review.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  goalPace,
  kindFigures,
  recommenders,
  statisticsYears,
  yearInReview,
  yearPrompt,
} from '../../../frontend/src/lib/statistics.js';
import { callInZone } from '../support/zone_process.mjs';

const STATISTICS_MODULE = new URL('../../../frontend/src/lib/statistics.js', import.meta.url).href;

const UNRATED = { my_rating: 0, recommended_by: '' };
const book = (fields) => ({ title: 'Book', author: '', date_finished: '', ...UNRATED, ...fields });
const movie = (fields) => ({ title: 'Film', director: '', date_watched: '', ...UNRATED, ...fields });

describe('which entries count', () => {
  // An entry, and whether it counts in 2026 and for all time.
  const cases = [
    ['read, dated in the year', book({ date_finished: '2026-05-02' }), 1, 1],
    ['read on the last day of the year before', book({ date_finished: '2025-12-31' }), 0, 1],
    ['read on the first day of the year after', book({ date_finished: '2027-01-01' }), 0, 1],
    ['undated: all time only', book({ date_finished: '' }), 0, 1],
    ['a date that names no day is undated', book({ date_finished: '2026-02-30' }), 0, 1],
    ['being read', book({ date_finished: '2026-05-02', status: 'reading' }), 0, 0],
    ['wanted', book({ date_finished: '2026-05-02', status: 'want-to-read' }), 0, 0],
    ['given up', book({ date_finished: '2026-05-02', status: 'did-not-finish' }), 0, 0],
    ['a status typed by hand is the finished shelf', book({ date_finished: '2026-05-02', status: 'done' }), 1, 1],
    ['a sample', book({ date_finished: '2026-05-02', sample: true }), 0, 0],
  ];
  for (const [name, entry, inYear, allTime] of cases) {
    test(name, () => {
      assert.equal(kindFigures([entry], 'book', 2026).count, inYear);
      assert.equal(kindFigures([entry], 'book', null).count, allTime);
      assert.equal(yearInReview([entry], [], 2026).books, inYear);
      assert.equal(recommenders([{ ...entry, recommended_by: 'Ada' }], [], { minimum: 1 }).length, allTime);
    });
  }

  test('a film on the watchlist does not count', () => {
    const films = [movie({ date_watched: '2026-03-01' }), movie({ date_watched: '2026-03-02', status: 'watchlist' })];
    assert.equal(kindFigures(films, 'movie', 2026).count, 1);
    assert.equal(yearInReview([], films, 2026).movies, 1);
  });

  test('a changed list is counted anew, and one list read as both kinds keeps each reading apart', () => {
    const books = [book({ date_finished: '2026-05-02', my_rating: 4 })];
    assert.equal(kindFigures(books, 'book', 2026).count, 1);
    const added = [...books, book({ date_finished: '2026-06-02', my_rating: 2 })];
    assert.deepEqual([kindFigures(added, 'book', 2026).count, kindFigures(added, 'book', null).average], [2, 3]);
    assert.equal(kindFigures(books, 'book', null).average, 4);
    const mixed = [{ title: 'Both', my_rating: 8, date_finished: '2026-01-01', date_watched: '2025-01-01' }];
    assert.deepEqual(kindFigures(mixed, 'book', null).ratings.at(-1), { rating: 5, count: 1 });
    assert.deepEqual(kindFigures(mixed, 'movie', null).perMonth, [{ year: 2025, count: 1 }]);
  });

  test('the years offered are those of finished entries and the current year, newest first', () => {
    const books = [
      book({ date_finished: '2019-04-01' }),
      book({ date_finished: '2021-04-01', status: 'reading' }),
      book({ date_finished: '2022-04-01', sample: true }),
      book({ date_finished: '' }),
    ];
    const movies = [movie({ date_watched: '2023-12-31' }), movie({ date_watched: '2019-01-01' })];
    assert.deepEqual(statisticsYears(books, movies, 2026), [2026, 2023, 2019]);
  });
});

describe('year boundaries', () => {
  const books = [
    book({ author: 'Ann Lee', date_finished: '2025-12-31' }),
    book({ author: 'Ann Lee', date_finished: '2026-01-01' }),
    book({ author: 'Bo Ek', date_finished: '2026-12-31' }),
    book({ author: 'Bo Ek', date_finished: '2027-01-01' }),
  ];

  test('Dec 31 and Jan 1 fall in their own years and months', () => {
    const year = kindFigures(books, 'book', 2026);
    assert.equal(year.count, 2);
    assert.deepEqual(year.perMonth, [1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1]);
    assert.deepEqual(year.busiestMonth, { year: 2026, month: 1, count: 1 });
    assert.deepEqual(year.longestGap, { days: 364, from: '2026-01-01', to: '2026-12-31' });
    const allTime = kindFigures(books, 'book', null);
    assert.deepEqual(allTime.perMonth, [
      { year: 2025, count: 1 },
      { year: 2026, count: 2 },
      { year: 2027, count: 1 },
    ]);
    assert.deepEqual(allTime.longestGap, { days: 364, from: '2026-01-01', to: '2026-12-31' });
  });

  for (const timeZone of ['America/Los_Angeles', 'Pacific/Kiritimati']) {
    test(`no day moves in ${timeZone}`, () => {
      const argLists = [
        [books, 'book', 2026],
        [books, 'book', null],
      ];
      const inZone = callInZone({ timeZone, module: STATISTICS_MODULE, name: 'kindFigures', argLists });
      assert.deepEqual(
        inZone,
        argLists.map((args) => kindFigures(...args)),
      );
    });
  }
});

describe('busiest month and longest gap', () => {
  // Dates of finished books, then the busiest month and the longest gap of all time.
  const cases = [
    ['no dated entry', ['', ''], null, null],
    ['one dated entry has no gap', ['2026-03-04', ''], { year: 2026, month: 3, count: 1 }, null],
    [
      'two on one day',
      ['2026-03-04', '2026-03-04'],
      { year: 2026, month: 3, count: 2 },
      { days: 0, from: '2026-03-04', to: '2026-03-04' },
    ],
    [
      'a tie goes to the earliest month, in any list order',
      ['2026-05-01', '2026-05-20', '2024-02-28', '2024-02-29', '2025-01-01'],
      { year: 2024, month: 2, count: 2 },
      { days: 485, from: '2025-01-01', to: '2026-05-01' },
    ],
    [
      'the first of two equal gaps',
      ['2026-01-10', '2026-01-01', '2026-01-19'],
      { year: 2026, month: 1, count: 3 },
      { days: 9, from: '2026-01-01', to: '2026-01-10' },
    ],
  ];
  for (const [name, dates, busiestMonth, longestGap] of cases) {
    test(name, () => {
      const figures = kindFigures(dates.map((date_finished) => book({ date_finished })), 'book', null);
      assert.deepEqual(figures.busiestMonth, busiestMonth);
      assert.deepEqual(figures.longestGap, longestGap);
    });
  }
});

describe('ratings', () => {
  const ratingsOf = (figures) => figures.ratings.map(({ count }) => count);

  // Kind, stored ratings, then the counts per rating from 1, not rated, and the average.
  const cases = [
    ['books as numbers', 'book', [5, 4, 4, 0], [0, 0, 0, 2, 1], 1, 13 / 3],
    ['books as text', 'book', ['5', '4', '', 'n/a'], [0, 0, 0, 1, 1], 2, 4.5],
    ['a book rated above its scale counts as the top', 'book', [7], [0, 0, 0, 0, 1], 0, 5],
    ['films on ten', 'movie', [10, 7, '8'], [0, 0, 0, 0, 0, 0, 1, 1, 0, 1], 0, 25 / 3],
    ['none rated', 'movie', [0, ''], [0, 0, 0, 0, 0, 0, 0, 0, 0, 0], 2, null],
  ];
  for (const [name, type, ratings, counts, notRated, average] of cases) {
    test(name, () => {
      const make = type === 'book' ? book : movie;
      const figures = kindFigures(ratings.map((my_rating) => make({ my_rating })), type, null);
      assert.deepEqual(ratingsOf(figures), counts);
      assert.deepEqual(figures.ratings.map(({ rating }) => rating), counts.map((_, index) => index + 1));
      assert.equal(figures.notRated, notRated);
      if (average === null) assert.equal(figures.average, null);
      else assert.ok(Math.abs(figures.average - average) < 1e-9, `${figures.average} != ${average}`);
    });
  }
});

describe('top creators', () => {
  test('one person however typed, shown as first written; empty names left out; ties by name', () => {
    const authors = ['  Ursula  Le Guin', 'ursula le guin', 'Zadie Smith', '', '   ', 'Ali Smith', 'Ali Smith'];
    const more = ['Cy', 'Bea', 'Dee'];
    const books = [...authors, ...more].map((author) => book({ author }));
    assert.deepEqual(kindFigures(books, 'book', null).topCreators, [
      { name: 'Ali Smith', count: 2 },
      { name: 'Ursula Le Guin', count: 2 },
      { name: 'Bea', count: 1 },
      { name: 'Cy', count: 1 },
      { name: 'Dee', count: 1 },
    ]);
  });

  test('directors for films', () => {
    const films = [movie({ director: 'Agnès Varda' }), movie({ director: 'agnès varda' })];
    assert.deepEqual(kindFigures(films, 'movie', null).topCreators, [{ name: 'Agnès Varda', count: 2 }]);
  });

  test('an unknown kind is named in the error', () => {
    assert.throws(() => kindFigures([], 'album', null), /Unknown entry type "album"/);
  });
});

describe('recommenders', () => {
  test('names typed in different case and spaces are one person, shown as first written', () => {
    const books = [
      book({ title: 'First', recommended_by: ' Ada  Park', my_rating: 4, date_finished: '2026-01-01' }),
      book({ title: 'Second', recommended_by: 'ada park ', my_rating: 5, date_finished: '2026-02-01' }),
      book({ title: 'Third', recommended_by: 'ADA\tPARK', my_rating: 5, date_finished: '2026-03-01' }),
      book({ title: 'Nobody', recommended_by: '  ', my_rating: 5 }),
    ];
    const [ada, ...others] = recommenders(books, []);
    assert.deepEqual(others, []);
    assert.deepEqual({ ...ada, average: ada.average.toFixed(4) }, {
      name: 'Ada Park',
      count: 3,
      average: (14 / 15).toFixed(4),
      averageText: '4.7/5',
      best: { type: 'book', title: 'Third', rating: 5 },
    });
  });

  test('ordered by average, then count, then name; unrated last; fewer than the minimum left out', () => {
    const books = [
      ...['Cat', 'Cat', 'cat'].map((recommended_by) => book({ recommended_by, my_rating: 4 })),
      ...['Ben', 'Ben'].map((recommended_by) => book({ recommended_by, my_rating: 4 })),
      ...['Abe', 'Abe'].map((recommended_by) => book({ recommended_by, my_rating: 4 })),
      ...['Dot', 'Dot'].map((recommended_by) => book({ recommended_by })),
      book({ recommended_by: 'Eve', my_rating: 5 }),
    ];
    const movies = [movie({ recommended_by: 'Fay', my_rating: 10 }), movie({ recommended_by: 'Fay', my_rating: 9 })];
    const names = (list) => list.map(({ name }) => name);
    assert.deepEqual(names(recommenders(books, movies)), ['Fay', 'Cat', 'Abe', 'Ben', 'Dot']);
    assert.deepEqual(names(recommenders(books, movies, { minimum: 1 })), ['Eve', 'Fay', 'Cat', 'Abe', 'Ben', 'Dot']);
    const dot = recommenders(books, movies).at(-1);
    assert.deepEqual([dot.average, dot.averageText, dot.best], [null, 'Not rated', null]);
  });

  // Books' and films' ratings of one person, then the average on 0..1 and its text.
  const averages = [
    ['books only', [4, 5], [], 0.9, '4.5/5'],
    ['films only', [], [8, 8.4], 0.82, '8.2/10'],
    ['books and films on one scale', [5], [8], 0.9, '90%'],
    ['an unrated film leaves the books alone', [3, 3], [0], 0.6, '3/5'],
  ];
  for (const [name, bookRatings, filmRatings, average, averageText] of averages) {
    test(`average of ${name}`, () => {
      const books = bookRatings.map((my_rating) => book({ recommended_by: 'Ada', my_rating }));
      const movies = filmRatings.map((my_rating) => movie({ recommended_by: 'Ada', my_rating }));
      const [ada] = recommenders(books, movies);
      assert.ok(Math.abs(ada.average - average) < 1e-9, `${ada.average} != ${average}`);
      assert.equal(ada.averageText, averageText);
    });
  }

  test('the best entry: highest on its scale, ties to the most recent, unfinished ones ignored', () => {
    const books = [
      book({ title: 'Older', recommended_by: 'Ada', my_rating: 5, date_finished: '2024-06-01' }),
      book({ title: 'Unread', recommended_by: 'Ada', my_rating: 5, date_finished: '2026-06-01', status: 'reading' }),
    ];
    const movies = [
      movie({ title: 'Newer', recommended_by: 'ada', my_rating: '10', date_watched: '2025-06-01' }),
      movie({ title: 'Good', recommended_by: 'Ada', my_rating: 9, date_watched: '2026-06-01' }),
    ];
    const [ada] = recommenders(books, movies);
    assert.equal(ada.count, 3);
    assert.deepEqual(ada.best, { type: 'movie', title: 'Newer', rating: 10 });
  });
});

describe('goal pace', () => {
  // Goal, done, today (for 2026), then expected, state and text.
  const cases = [
    ['no goal', 0, 7, '2026-06-01', 0, 'none', '7 books'],
    ['an unset goal', undefined, 1, '2026-06-01', 0, 'none', '1 book'],
    ['reached', 24, 24, '2026-06-01', 10, 'reached', '24 of 24 books: goal reached'],
    ['passed early', 10, 12, '2026-01-05', 0.1, 'reached', '12 of 10 books: goal reached'],
    ['ahead', 24, 12, '2026-05-01', 8, 'ahead', '12 of 24 books: 4 ahead of pace'],
    ['behind', 24, 3, '2026-07-01', 12, 'behind', '3 of 24 books: 9 behind pace'],
    ['on pace within half an entry', 24, 12, '2026-07-04', 12.2, 'on pace', '12 of 24 books: on pace'],
    ['Jan 1: one day of the year gone', 365, 0, '2026-01-01', 1, 'behind', '0 of 365 books: 1 behind pace'],
    ['Dec 31: the whole goal expected', 24, 20, '2026-12-31', 24, 'behind', '20 of 24 books: 4 behind pace'],
    ['a year not yet begun expects nothing', 24, 0, '2025-12-31', 0, 'on pace', '0 of 24 books: on pace'],
    ['a past year expects the whole goal', 24, 23, '2027-01-01', 24, 'behind', '23 of 24 books: 1 behind pace'],
  ];
  for (const [name, goal, done, today, expected, state, text] of cases) {
    test(name, () => {
      assert.deepEqual(goalPace({ goal, done, year: 2026, today }), {
        goal: goal ?? 0,
        done,
        expected,
        state,
        text,
      });
    });
  }

  test('a leap year has 366 days and films have their own noun', () => {
    const pace = goalPace({ goal: 366, done: 61, year: 2024, today: '2024-02-29', type: 'movie' });
    assert.deepEqual([pace.expected, pace.state, pace.text], [60, 'ahead', '61 of 366 movies: 1 ahead of pace']);
  });

  test('a date written another way is named in the error', () => {
    assert.throws(() => goalPace({ goal: 5, done: 1, year: 2026, today: '12/16/2026' }), /"12\/16\/2026"/);
  });
});

describe('year in review', () => {
  const books = [
    book({ title: 'Five', author: 'Ann', my_rating: 5, date_finished: '2026-02-01', recommended_by: 'Ada' }),
    book({ title: 'Four', author: 'Ann', my_rating: '4', date_finished: '2026-08-01', recommended_by: 'ada' }),
    book({ title: 'Last year', author: 'Ann', my_rating: 5, date_finished: '2025-12-31', recommended_by: 'Bo' }),
    book({ title: 'Reading', author: 'Ann', my_rating: 5, date_finished: '2026-03-01', status: 'reading' }),
  ];
  const movies = [
    movie({ title: 'Ten', director: 'Dee', my_rating: 10, date_watched: '2026-01-15', recommended_by: 'Bo' }),
    movie({ title: 'Ten later', director: 'Dee', my_rating: 10, date_watched: '2026-11-15', recommended_by: 'Cy' }),
    movie({ title: 'Unrated', director: 'Dee', my_rating: 0, date_watched: '2026-12-31' }),
  ];

  test("the year's counts, its three best on one scale (ties to the most recent) and top recommender", () => {
    assert.deepEqual(yearInReview(books, movies, 2026), {
      year: 2026,
      books: 2,
      movies: 3,
      topRated: [
        { type: 'movie', title: 'Ten later', creator: 'Dee', rating: 10, scale: 10 },
        { type: 'book', title: 'Five', creator: 'Ann', rating: 5, scale: 5 },
        { type: 'movie', title: 'Ten', creator: 'Dee', rating: 10, scale: 10 },
      ],
      topRecommender: { name: 'Ada', count: 2, averageText: '4.5/5' },
    });
  });

  test('with nobody giving two entries, the best loved of those who gave one', () => {
    assert.deepEqual(yearInReview(books, movies, 2025).topRecommender, { name: 'Bo', count: 1, averageText: '5/5' });
  });

  test("the companion's prompt opens with the question and holds the year's figures", () => {
    const lines = yearPrompt(books, movies, 2026).split('\n');
    assert.equal(lines[0], 'Tell me about my reading and watching in 2026');
    assert.match(lines[1], /^Books read: 2; average rating 4\.5\/5; most read authors: Ann \(2\)/);
    assert.match(lines[2], /^Movies watched: 3; average rating 10\/10; most watched directors: Dee \(3\)/);
    assert.match(lines[3], /^Top rated: Ten later by Dee \(10\/10\); Five by Ann \(5\/5\); Ten by Dee \(10\/10\)$/);
    assert.equal(lines[4], 'Top recommender: Ada (2 recommendations, 4.5/5)');
  });
});

describe('an empty journal', () => {
  test('every figure is zero, empty or null', () => {
    assert.deepEqual(statisticsYears([], [], 2026), [2026]);
    for (const year of [2026, null]) {
      const figures = kindFigures([], 'movie', year);
      assert.deepEqual(figures.perMonth, year === null ? [] : new Array(12).fill(0));
      const { count, notRated, average, topCreators, busiestMonth, longestGap } = figures;
      assert.deepEqual([count, notRated, average, topCreators, busiestMonth, longestGap], [0, 0, null, [], null, null]);
      assert.equal(figures.ratings.length, 10);
      assert.ok(figures.ratings.every(({ count }) => count === 0));
    }
    assert.deepEqual(recommenders([], []), []);
    const review = { year: 2026, books: 0, movies: 0, topRated: [], topRecommender: null };
    assert.deepEqual(yearInReview([], [], 2026), review);
    const prompt = 'Tell me about my reading and watching in 2026\nBooks read: 0\nMovies watched: 0';
    assert.equal(yearPrompt([], [], 2026), prompt);
    assert.equal(goalPace({ goal: 12, done: 0, year: 2026, today: '2026-12-16' }).state, 'behind');
  });
});
