// Catalogue lookups: the addresses asked and how the answers become creator, year and image.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { fetchBookMeta, fetchMovieMeta } from '../../../frontend/src/lib/metadata.js';

// A fetch that answers each address from a table and records it: a body (a function body may
// throw), or { status } for an error answer. An address not in the table gets no answer.
function catalogue(answers) {
  const asked = [];
  const fetchImpl = async (url) => {
    asked.push(url);
    const answer = answers[url];
    if (answer === undefined) throw new TypeError('Failed to fetch');
    if (answer.status) return { ok: false, status: answer.status, json: async () => ({}) };
    return { ok: true, status: 200, json: async () => (typeof answer === 'function' ? answer() : answer) };
  };
  return { asked, fetchImpl };
}

// One test per row [name, answers, message]: `lookUp(fetchImpl)`, asking a catalogue with
// those answers, fails with that message.
function testFailures(rows, lookUp) {
  for (const [name, answers, message] of rows) {
    test(`${name} fails with "${message}"`, async () => {
      await assert.rejects(lookUp(catalogue(answers).fetchImpl), { message });
    });
  }
}

const OPEN_LIBRARY_OFFLINE = 'Open Library could not be reached. Check the internet connection and try again.';
const TMDB_OFFLINE = 'TMDB could not be reached. Check the internet connection and try again.';

const BOOK_URL = 'https://openlibrary.org/search.json?title=Pride%20%26%20Prejudice%3F&limit=1';

describe('fetchBookMeta', () => {
  const cases = [
    [
      'the first match with author, year and cover',
      {
        docs: [
          { author_name: ['Jane Austen', 'X'], first_publish_year: 1813, cover_i: 14348537 },
          { author_name: ['No'] },
        ],
      },
      { author: 'Jane Austen', year: 1813, cover: 'https://covers.openlibrary.org/b/id/14348537-M.jpg' },
    ],
    [
      'a match without author_name',
      { docs: [{ first_publish_year: 1813, cover_i: 7 }] },
      { author: '', year: 1813, cover: 'https://covers.openlibrary.org/b/id/7-M.jpg' },
    ],
    [
      'zeros and empty lists count as none',
      { docs: [{ author_name: [], first_publish_year: 0, cover_i: 0 }] },
      { author: '', year: null, cover: null },
    ],
    ['no matches', { numFound: 0, docs: [] }, { author: '', year: null, cover: null }],
  ];
  for (const [name, answer, expected] of cases) {
    test(name, async () => {
      const { asked, fetchImpl } = catalogue({ [BOOK_URL]: answer });
      assert.deepEqual(await fetchBookMeta('Pride & Prejudice?', fetchImpl), expected);
      assert.deepEqual(asked, [BOOK_URL]);
    });
  }

  const failures = [
    ['no answer', {}, OPEN_LIBRARY_OFFLINE],
    [
      'an error status',
      { [BOOK_URL]: { status: 503 } },
      'Open Library could not be reached (it answered with status 503). Try again later.',
    ],
    [
      'a body that is not JSON',
      { [BOOK_URL]: () => JSON.parse('<html>') },
      "Open Library's answer could not be read. Try again later.",
    ],
  ];
  testFailures(failures, (fetchImpl) => fetchBookMeta('Pride & Prejudice?', fetchImpl));
});

describe('fetchMovieMeta', () => {
  const SEARCH = "https://api.themoviedb.org/3/search/movie?api_key=k3y&query=Singin'%20in%20the%20Rain%20(1952)";
  const CREDITS = 'https://api.themoviedb.org/3/movie/872/credits?api_key=k3y';
  const match = { id: 872, release_date: '1952-04-10', poster_path: '/abc.jpg' };
  const crew = [
    { job: 'Writer', name: 'Betty Comden' },
    { job: 'Director', name: 'Stanley Donen' },
    { job: 'Director', name: 'Gene Kelly' },
  ];
  const cases = [
    [
      'the first match and the first director',
      { [SEARCH]: { results: [match, { id: 1 }] }, [CREDITS]: { crew } },
      [SEARCH, CREDITS],
      { director: 'Stanley Donen', year: 1952, poster: 'https://image.tmdb.org/t/p/w300/abc.jpg' },
    ],
    [
      'credits without a director, an empty date and no poster',
      { [SEARCH]: { results: [{ id: 872, release_date: '', poster_path: null }] }, [CREDITS]: { crew: [crew[0]] } },
      [SEARCH, CREDITS],
      { director: '', year: null, poster: null },
    ],
    ['no results', { [SEARCH]: { page: 1, results: [] } }, [SEARCH], { director: '', year: null, poster: null }],
  ];
  for (const [name, answers, expectedAsked, expected] of cases) {
    test(name, async () => {
      const { asked, fetchImpl } = catalogue(answers);
      assert.deepEqual(await fetchMovieMeta("Singin' in the Rain (1952)", 'k3y', fetchImpl), expected);
      assert.deepEqual(asked, expectedAsked);
    });
  }

  test('an empty key fails before any request', async () => {
    const { asked, fetchImpl } = catalogue({});
    await assert.rejects(fetchMovieMeta('Heat', '', fetchImpl), { message: 'TMDB key required' });
    assert.deepEqual(asked, []);
  });

  const failures = [
    ['no answer to the search', {}, TMDB_OFFLINE],
    [
      'a refused key',
      { [SEARCH]: { status: 401 } },
      'TMDB did not accept the API key. Check the TMDB key in Settings.',
    ],
    [
      'an error status',
      { [SEARCH]: { status: 500 } },
      'TMDB could not be reached (it answered with status 500). Try again later.',
    ],
    [
      'a search body that is not JSON',
      { [SEARCH]: () => JSON.parse('<html>') },
      "TMDB's answer could not be read. Try again later.",
    ],
    ['no answer to the credits', { [SEARCH]: { results: [match] } }, TMDB_OFFLINE],
  ];
  testFailures(failures, (fetchImpl) => fetchMovieMeta("Singin' in the Rain (1952)", 'k3y', fetchImpl));
});
