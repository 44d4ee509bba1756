// Catalogue lookups: the addresses asked and how the answers become creator, year and image.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { fetchBookMeta, fetchMovieMeta } from '../../../frontend/src/lib/metadata.js';

// A fetch that answers each address from a table (a function answer may throw) and records it.
function catalogue(answers) {
  const asked = [];
  const fetchImpl = async (url) => {
    asked.push(url);
    const answer = answers[url];
    if (answer === undefined) throw new TypeError('Failed to fetch');
    return { json: async () => (typeof answer === 'function' ? answer() : answer) };
  };
  return { asked, fetchImpl };
}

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
    ['a body that is not JSON', () => JSON.parse('<html>'), { author: '', year: null, cover: null }],
  ];
  for (const [name, answer, expected] of cases) {
    test(name, async () => {
      const { asked, fetchImpl } = catalogue({ [BOOK_URL]: answer });
      assert.deepEqual(await fetchBookMeta('Pride & Prejudice?', fetchImpl), expected);
      assert.deepEqual(asked, [BOOK_URL]);
    });
  }

  test('an unreachable service gives the empty result', async () => {
    const { fetchImpl } = catalogue({});
    assert.deepEqual(await fetchBookMeta('Emma', fetchImpl), { author: '', year: null, cover: null });
  });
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
    [
      'an error answer without results',
      { [SEARCH]: { status_code: 7, status_message: 'Invalid API key' } },
      [SEARCH],
      { director: '', year: null, poster: null },
    ],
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

  test('failed requests and bodies reach the caller with their own message', async () => {
    await assert.rejects(fetchMovieMeta('Heat', 'k', catalogue({}).fetchImpl), { message: 'Failed to fetch' });
    const search = 'https://api.themoviedb.org/3/search/movie?api_key=k&query=Heat';
    const broken = catalogue({ [search]: () => JSON.parse('<html>') });
    await assert.rejects(fetchMovieMeta('Heat', 'k', broken.fetchImpl), SyntaxError);
  });
});
