// Half-star ratings: reading them, rounding other services' scales to them, and keeping them
// through the form, the statistics, the prompts and the exports.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import Papa from 'papaparse';
import { ENTRY_KINDS } from '../../../frontend/src/lib/entryKinds.js';
import { goodreadsCsv } from '../../../frontend/src/lib/exports/goodreadsCsv.js';
import { standingText } from '../../../frontend/src/lib/promptText.js';
import { nearestHalfStar, readRating, wholeStars } from '../../../frontend/src/lib/ratings.js';
import { kindFigures } from '../../../frontend/src/lib/statistics.js';
import { BOOKS } from '../../../frontend/src/pages/collection/collectionKinds.js';
import { editedEntry, emptyForm, newEntry } from '../../../frontend/src/pages/collection/entryForm.js';

describe('reading a rating', () => {
  const HALF_STARS = 'is not a number of half stars from 0.5 to 5';
  const WHOLE_POINTS = 'is not a whole number from 1 to 10';
  // Kind, the text, then the rating or the end of the problem.
  const cases = [
    ['book', '4.5', 4.5],
    ['book', ' 4 ', 4],
    ['book', '0.5', 0.5],
    ['book', '5.0', 5],
    ['book', '', null],
    ['book', null, null],
    ['book', '4.3', `"4.3" ${HALF_STARS}`],
    ['book', '4.25', `"4.25" ${HALF_STARS}`],
    ['book', '7', `"7" ${HALF_STARS}`],
    ['book', '0', `"0" ${HALF_STARS}`],
    ['book', '-1', `"-1" ${HALF_STARS}`],
    ['book', 'abc', `"abc" ${HALF_STARS}`],
    ['book', '4.5abc', `"4.5abc" ${HALF_STARS}`],
    ['movie', '7', 7],
    ['movie', '10', 10],
    ['movie', '7.5', `"7.5" ${WHOLE_POINTS}`],
    ['movie', '11', `"11" ${WHOLE_POINTS}`],
  ];
  for (const [type, text, expected] of cases) {
    test(`${type} ${JSON.stringify(text)}`, () => {
      const read = readRating(text, ENTRY_KINDS[type]);
      if (typeof expected === 'string') assert.deepEqual(read, { problem: `rating ${expected}` });
      else assert.deepEqual(read, { rating: expected });
    });
  }

  test('a text that means "not rated" is no rating and no problem', () => {
    assert.deepEqual(readRating('0', ENTRY_KINDS.book, '0'), { rating: null });
  });
});

test('quarter stars go up to the next half, whole and half stars stay', () => {
  const cases = [
    [0.25, 0.5],
    [0.5, 0.5],
    [3.25, 3.5],
    [3.5, 3.5],
    [3.75, 4],
    [4, 4],
    [4.75, 5],
  ];
  assert.deepEqual(
    cases.map(([quarter]) => nearestHalfStar(quarter)),
    cases.map(([, half]) => half),
  );
});

test('whole stars for a service without halves: a half goes up, not rated stays 0', () => {
  const cases = [
    [4.5, 5],
    [0.5, 1],
    [4, 4],
    ['3.5', 4],
    [0, 0],
    ['', 0],
  ];
  assert.deepEqual(
    cases.map(([rating]) => wholeStars(rating)),
    cases.map(([, whole]) => whole),
  );
});

test('the add and edit forms keep a half star', () => {
  const form = { ...emptyForm(BOOKS, '2025-06-01'), title: 'Emma', my_rating: 4.5 };
  assert.equal(newEntry(form, 'b1', BOOKS).my_rating, 4.5);
  const stored = { id: 'b1', title: 'Emma', my_rating: 3, status: '' };
  assert.equal(editedEntry(stored, { ...form, my_rating: 2.5 }, BOOKS).my_rating, 2.5);
});

describe('statistics', () => {
  const book = (my_rating) => ({ title: 'T', author: 'A', my_rating, date_finished: '2024-01-02', status: '' });

  test('the average takes half stars as they are stored', () => {
    const figures = kindFigures([book(4.5), book('4.5'), book(3)], 'book', null);
    assert.equal(figures.average, 4);
    assert.equal(figures.averageText, '4/5');
    assert.equal(kindFigures([book(4.5), book(4)], 'book', null).averageText, '4.3/5');
  });

  test('the chart gains a bar per half star once a book is rated in halves', () => {
    const bars = (ratings) =>
      kindFigures(ratings.map(book), 'book', null)
        .ratings.filter(({ count }) => count > 0)
        .map(({ rating, count }) => [rating, count]);
    const all = (ratings) => kindFigures(ratings.map(book), 'book', null).ratings.map(({ rating }) => rating);
    assert.deepEqual(all([4, 5]), [1, 2, 3, 4, 5]);
    assert.deepEqual(all([4.5]), [0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5]);
    assert.deepEqual(bars([4.5, 4, '4.5', 0.5]), [
      [0.5, 1],
      [4, 1],
      [4.5, 2],
    ]);
  });
});

test('a prompt tells a half star as "4.5/5"', () => {
  assert.equal(standingText({ my_rating: 4.5, status: '' }, 'book'), '4.5/5');
});

test('the Goodreads export writes whole stars, a half star rounded up', () => {
  const books = [4.5, 3, 0.5, 0].map((my_rating, index) => ({
    id: String(index),
    title: `Book ${index}`,
    author: 'A',
    my_rating,
    date_finished: '2024-01-02',
    status: '',
  }));
  const rows = Papa.parse(goodreadsCsv(books, {}), { header: true }).data;
  assert.deepEqual(
    rows.map((row) => row['My Rating']),
    ['5', '3', '1', '0'],
  );
});
