// The journal as read from the data server's answers, and where samples stand in for it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { readJournal, shownJournal } from '../../../frontend/src/lib/journal.js';
import { SAMPLE_BOOKS, SAMPLE_LOGS, SAMPLE_MOVIES } from '../../../frontend/src/lib/samples.js';

const BOOK = { id: '1', title: 'Emma', my_rating: 4 };
const LOGS = { 'logs/books/emma.md': '# Emma' };
const EMPTY = { books: [], movies: [], logs: {} };
const SAMPLES = { books: SAMPLE_BOOKS, movies: SAMPLE_MOVIES, logs: SAMPLE_LOGS };

test('samples stand in for exactly the empty parts, and only while allowed', () => {
  const cases = [
    ['all empty', EMPTY, true, SAMPLES],
    ['all empty, a set-up folder', EMPTY, false, EMPTY],
    ['per part', { books: [BOOK], movies: [], logs: LOGS }, true, { books: [BOOK], movies: SAMPLE_MOVIES, logs: LOGS }],
    ['a left-out part stays out', { books: [], logs: {} }, true, { books: SAMPLE_BOOKS, logs: SAMPLE_LOGS }],
    ['nothing read', {}, true, {}],
  ];
  for (const [name, stored, samplesAllowed, shown] of cases) {
    assert.deepEqual(shownJournal(stored, { samplesAllowed }), shown, name);
  }
});

const answer = (body, status = 200) => new Response(body, { status });

test('reads the journal parts with numeric ratings and leaves refused ones out', async () => {
  const journal = await readJournal({
    books: answer('[{"id": "1", "my_rating": "4.5"}, {"id": "2", "my_rating": ""}]'),
    movies: answer('{"error": "unreadable"}', 500),
    logs: answer(JSON.stringify(LOGS)),
    config: answer('not read'),
  });
  assert.deepEqual(journal, {
    books: [
      { id: '1', my_rating: 4.5 },
      { id: '2', my_rating: 0 },
    ],
    logs: LOGS,
  });
  await assert.rejects(readJournal({ logs: answer('not json') }), SyntaxError);
});
