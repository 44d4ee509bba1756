// Tags: one table cell that holds any tag as typed, and the figures drawn from them.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { tagFigures } from '../../../frontend/src/lib/statistics.js';
import { decodeTags, encodeTags, joinTagList, splitTagList, tagCounts } from '../../../frontend/src/lib/tags.js';

test('any tag survives the cell: commas, quotes, semicolons, brackets, backslashes and any script', () => {
  const lists = [
    ['a, b', 'say "hi"', 'x; y', '[draft]', 'C:\\path', "it's"],
    ['日本語', 'עברית', 'العربية', 'Ελληνικά', '🏴‍☠️ pirates', 'e\u0301'],
  ];
  for (const tags of lists) assert.deepEqual(decodeTags(encodeTags(tags)), tags);
});

test('the cell stays empty without tags, and a tag is kept once, trimmed, on one line', () => {
  assert.equal(encodeTags([]), '');
  assert.equal(encodeTags(['  ', '']), '');
  assert.equal(encodeTags([' Sci  Fi ', 'sci fi', 'two\nlines']), '["Sci Fi","two lines"]');
});

test('a cell typed by hand that is no list of texts is one tag, nothing lost', () => {
  const cells = [
    ['', []],
    ['fantasy', ['fantasy']],
    ['fantasy, classic', ['fantasy, classic']],
    ['[not json', ['[not json']],
    ['["a", 1]', ['["a", 1]']],
    ['[]', []],
  ];
  for (const [cell, tags] of cells) assert.deepEqual(decodeTags(cell), tags, cell);
});

test("the services' comma lists: split on reading, a comma in a tag becomes a space on writing", () => {
  assert.deepEqual(splitTagList(' fantasy,, to-read ,Fantasy'), ['fantasy', 'to-read']);
  assert.equal(joinTagList(['a, b', 'Noir']), 'a b, Noir');
  assert.equal(joinTagList(['Sci Fi', 'sci-fi'], (tag) => tag.toLowerCase().replace(/\s+/g, '-')), 'sci-fi');
});

test('the most used tags come first, each spelled as first written', () => {
  const entries = [{ tags: '["Noir","sea"]' }, { tags: '["noir"]' }, { tags: '' }, {}, { tags: '["Art"]' }];
  assert.deepEqual(tagCounts(entries), [
    { tag: 'Noir', count: 2 },
    { tag: 'Art', count: 1 },
    { tag: 'sea', count: 1 },
  ]);
});

test('statistics: the most used tags of finished entries, with the average rating of each', () => {
  const books = [
    { title: 'A', my_rating: 4, date_finished: '2026-01-02', tags: '["sea","slow"]' },
    { title: 'B', my_rating: 2, date_finished: '2025-01-02', tags: '["Sea"]' },
    { title: 'C', my_rating: 0, date_finished: '2026-03-01', tags: '["slow"]' },
    { title: 'D', my_rating: 5, date_finished: '', status: 'reading', tags: '["sea"]' },
  ];
  const movies = [{ title: 'F', my_rating: 10, date_watched: '2026-05-01', tags: '["sea","noir"]' }];
  const rows = (year) => tagFigures(books, movies, year).map(({ name, count, averageText }) => [name, count, averageText]);
  // Books and films together are averaged as shares of their scales; one kind on its own scale.
  assert.deepEqual(rows(null), [
    ['sea', 3, '73%'],
    ['slow', 2, '4/5'],
    ['noir', 1, '10/10'],
  ]);
  assert.deepEqual(rows(2026), [
    ['sea', 2, '90%'],
    ['slow', 2, '4/5'],
    ['noir', 1, '10/10'],
  ]);
});
