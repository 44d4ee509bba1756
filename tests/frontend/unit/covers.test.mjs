// Stored covers: which values name one, and a lookup's image kept through the data server.
import assert from 'node:assert/strict';
import { afterEach, describe, test } from 'node:test';
import { coverAddress, withKeptCover } from '../../../frontend/src/lib/covers.js';

describe('coverAddress', () => {
  const cases = [
    ['covers/openlibrary-12-M.jpg', '/api/covers/openlibrary-12-M.jpg'],
    ['covers/tmdb-w300-heat.png', '/api/covers/tmdb-w300-heat.png'],
    ['', null],
    [null, null],
    [undefined, null],
    ['https://covers.openlibrary.org/b/id/12-M.jpg', null],
    ['covers/../books.csv', null],
    ['covers/.hidden.jpg', null],
    ['covers/a/b.jpg', null],
    ['logs/books/emma.md', null],
  ];
  for (const [cover, expected] of cases) {
    test(`${JSON.stringify(cover)} -> ${expected}`, () => assert.equal(coverAddress(cover), expected));
  }
});

describe('withKeptCover', () => {
  const realFetch = globalThis.fetch;
  afterEach(() => {
    globalThis.fetch = realFetch;
  });

  function answering(status, body) {
    const sent = [];
    globalThis.fetch = async (path, init) => {
      sent.push({ path, body: JSON.parse(init.body) });
      return new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });
    };
    return sent;
  }

  test('a found poster is kept and named by its stored path; one stored by this request is told', async () => {
    const found = { director: 'M', year: 1995, poster: 'https://image.tmdb.org/t/p/w300/heat.jpg' };
    for (const storedNow of [true, false]) {
      const sent = answering(200, { path: 'covers/tmdb-w300-heat.jpg', new: storedNow });
      const told = [];
      const kept = await withKeptCover(found, undefined, (path) => told.push(path));
      assert.deepEqual(kept, { ...found, cover: 'covers/tmdb-w300-heat.jpg' });
      assert.deepEqual(told, storedNow ? ['covers/tmdb-w300-heat.jpg'] : []);
      assert.deepEqual(sent, [{ path: '/api/covers', body: { url: 'https://image.tmdb.org/t/p/w300/heat.jpg' } }]);
    }
  });

  test('a refused download leaves no cover and tells why, once', async () => {
    answering(502, { error: 'The cover could not be downloaded from covers.openlibrary.org: timed out' });
    const reasons = [];
    const kept = await withKeptCover({ author: 'A', cover: 'https://covers.openlibrary.org/b/id/1-M.jpg' }, (error) =>
      reasons.push(error.message),
    );
    assert.deepEqual(kept, { author: 'A', cover: null });
    assert.deepEqual(reasons, ['The cover could not be downloaded from covers.openlibrary.org: timed out']);
  });

  test('nothing found asks nothing', async () => {
    const sent = answering(200, {});
    assert.deepEqual(await withKeptCover({ author: '', cover: null }), { author: '', cover: null });
    assert.deepEqual(sent, []);
  });
});
