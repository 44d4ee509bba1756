// The journal as read from the data server's answers, and when samples stand in for it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { readJournal, shownJournal } from '../../../frontend/src/lib/journal.js';
import { SAMPLE_BOOKS, SAMPLE_LOGS, SAMPLE_MOVIES } from '../../../frontend/src/lib/samples.js';

const BOOK = { id: '1', title: 'Emma', my_rating: 4 };
const FILM = { id: '1', title: 'Heat', my_rating: 8 };
const LOGS = { 'logs/books/emma.md': '# Emma' };

test('the samples stand in for the journal only while both tables are empty and samples are allowed', () => {
  const cases = [
    ['both tables empty', { books: [], movies: [], logs: {} }, true, true],
    ['both empty, logs without entries', { books: [], movies: [], logs: LOGS }, true, true],
    ['both empty, a set-up folder', { books: [], movies: [], logs: {} }, false, false],
    ['a book but no film', { books: [BOOK], movies: [], logs: LOGS }, true, false],
    ['a film but no book', { books: [], movies: [FILM], logs: {} }, true, false],
  ];
  for (const [name, stored, samplesAllowed, samples] of cases) {
    const shown = shownJournal(stored, { samplesAllowed });
    const expected = samples
      ? { books: SAMPLE_BOOKS, movies: SAMPLE_MOVIES, logs: SAMPLE_LOGS }
      : { books: stored.books, movies: stored.movies, logs: stored.logs };
    assert.equal(shown.samples, samples, name);
    assert.deepEqual(
      { books: shown.books.map(withoutMark), movies: shown.movies.map(withoutMark), logs: shown.logs },
      expected,
      name,
    );
    const marks = [...shown.books, ...shown.movies].map((entry) => entry.sample === true);
    assert.ok(marks.every((marked) => marked === samples), `${name}: every sample is marked, nothing else`);
  }
});

function withoutMark({ sample, ...entry }) {
  return entry;
}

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
