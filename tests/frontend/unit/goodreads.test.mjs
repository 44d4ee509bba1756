// The Goodreads import's book building: read reviews, ids, fields, duplicates, both modes.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { describe, test } from 'node:test';
import { combineImport, firstFreeId, readReviews } from '../../../frontend/src/lib/goodreads.js';

const REVIEW_TEXT = readFileSync(new URL('../fixtures/review.json', import.meta.url), 'utf8');
const REVIEWS = readReviews(REVIEW_TEXT);

const SIX_BOOKS = ['The Brothers Karamazov', 'Pale Fire', 'Blood Meridian', 'Remains', 'Ficciones', 'Margarita'].map(
  (title, index) => ({ id: String(index + 1), title, author: 'A', my_rating: 5 }),
);

const STORED_TWINS = [
  { id: 'a', title: 'Dune' },
  { id: 'b', title: ' DUNE\t' },
  { id: 'c', title: null },
  { id: 'd', title: '' },
];

const summary = (list) => list.map((book) => [book.id, book.title]);

describe('readReviews', () => {
  test('keeps the read reviews in file order', () => {
    assert.deepEqual(
      REVIEWS.map((review) => review.book),
      ['Piranesi', '  piranesi ', 'Middlemarch', '', undefined, 'Blood Meridian'],
    );
  });

  test('text that is not a JSON list fails with a message', () => {
    assert.throws(() => readReviews('{"book": "x"}'), /does not hold a list/);
    assert.throws(() => readReviews('not json'), SyntaxError);
    assert.deepEqual(readReviews('[{"book": "x", "read_status": "Read"}]'), []);
  });
});

test("each review becomes a book with the journal's members, in order", async () => {
  const { books, added } = await combineImport({ books: [], reviews: REVIEWS, mode: 'replace', removeDups: false });
  assert.equal(added, 6);
  assert.deepEqual(books[0], {
    id: '1',
    title: 'Piranesi',
    author: '',
    year: null,
    my_rating: 5,
    date_finished: '2024-03-02',
    recommended_by: 'Goodreads',
    summary_path: null,
    notes: '',
    cover: null,
  });
  assert.deepEqual(Object.keys(books[0]), Object.keys(books[5]));
  const fields = books.map((book) => [book.id, book.title, book.my_rating, book.date_finished]);
  assert.deepEqual(fields, [
    ['1', 'Piranesi', 5, '2024-03-02'],
    ['2', 'piranesi', null, '2024-04-10'],
    ['3', 'Middlemarch', null, ''],
    ['4', '', 3, '2023-12-31'],
    ['5', '', 2, '2023-01-15'],
    ['6', 'Blood Meridian', 4, '2022-08-20'],
  ]);
});

describe('modes and duplicates', () => {
  const cases = [
    [
      'append counts on from the largest id and leaves out stored titles and repeated ones',
      { books: SIX_BOOKS, mode: 'append', removeDups: true },
      [...summary(SIX_BOOKS), ['7', 'Piranesi'], ['9', 'Middlemarch'], ['10', '']],
      { added: 3, alreadyStored: 1, repeated: 2 },
    ],
    [
      'append without duplicate removal keeps every book',
      { books: SIX_BOOKS, mode: 'append', removeDups: false },
      [
        ...summary(SIX_BOOKS),
        ['7', 'Piranesi'],
        ['8', 'piranesi'],
        ['9', 'Middlemarch'],
        ['10', ''],
        ['11', ''],
        ['12', 'Blood Meridian'],
      ],
      { added: 6, alreadyStored: 0, repeated: 0 },
    ],
    [
      'replace starts at 1 and checks only the imported list',
      { books: SIX_BOOKS, mode: 'replace', removeDups: true },
      [
        ['1', 'Piranesi'],
        ['3', 'Middlemarch'],
        ['4', ''],
        ['6', 'Blood Meridian'],
      ],
      { added: 4, alreadyStored: 0, repeated: 2 },
    ],
    [
      'stored books sharing a title all stay; a new one of that title is left out',
      { books: STORED_TWINS, mode: 'append', removeDups: true, reviews: [{ book: 'dune', read_status: 'read' }] },
      summary(STORED_TWINS),
      { added: 0, alreadyStored: 1, repeated: 0 },
    ],
  ];
  for (const [name, options, expected, counts] of cases) {
    test(name, async () => {
      const { books, ...result } = await combineImport({ reviews: REVIEWS, ...options });
      assert.deepEqual(summary(books), expected);
      assert.deepEqual(result, counts);
    });
  }
});

test('the first free id follows the largest leading number of the ids', () => {
  const cases = [
    [[], '1'],
    [[{ id: 'abc' }], '1'],
    [[{ id: '2' }, { id: '10' }, { id: '9' }], '11'],
    [[{ id: '1734567890123k3j9x0qz' }, { id: '6' }], '1734567890124'],
    [[{ id: '17345678901234567890zz' }], '17345678901234567891'],
    [[{ id: null }, { id: ' 5' }, { id: '-7' }], '1'],
  ];
  for (const [books, expected] of cases) assert.equal(String(firstFreeId(books)), expected, JSON.stringify(books));
});

describe('metadata', () => {
  test('fills author, year and cover one lookup at a time, reporting progress', async () => {
    const calls = [];
    let running = 0;
    const fetchMeta = async (title) => {
      running += 1;
      assert.equal(running, 1, 'lookups never overlap');
      calls.push(title);
      // The lookup lasts a timer turn, so one started before it ends would be seen overlapping.
      await new Promise((resolve) => setTimeout(resolve, 1));
      running -= 1;
      if (title === 'Middlemarch') throw new Error('offline');
      return { author: `Author of ${title}`, year: 2000, cover: `https://covers.example/${calls.length}.jpg` };
    };
    const progress = [];
    const { books } = await combineImport({
      books: [],
      reviews: REVIEWS,
      mode: 'replace',
      removeDups: false,
      fetchMeta,
      onProgress: (done, total) => progress.push(`${done}/${total}`),
    });
    assert.deepEqual(calls, ['Piranesi', 'piranesi', 'Middlemarch', 'Blood Meridian'], 'no lookup without a title');
    assert.deepEqual(progress, ['0/6', '1/6', '2/6', '3/6', '4/6', '5/6', '6/6']);
    assert.deepEqual(
      [books[0].author, books[0].year, books[0].cover],
      ['Author of Piranesi', 2000, 'https://covers.example/1.jpg'],
    );
    assert.deepEqual([books[2].author, books[2].year, books[2].cover], ['', null, null], 'a failed lookup is empty');
    assert.deepEqual([books[3].author, books[3].year, books[3].cover], ['', null, null]);
  });
});
