// Creator, year and image of a title from the public catalogues: Open Library for books, TMDB
// for films. `fetchImpl` stands in for the browser's fetch in tests.

const OPEN_LIBRARY_SEARCH = 'https://openlibrary.org/search.json';
const OPEN_LIBRARY_COVERS = 'https://covers.openlibrary.org';
const TMDB_API = 'https://api.themoviedb.org/3';
const TMDB_IMAGES = 'https://image.tmdb.org';

export const TMDB_KEY_REQUIRED = 'TMDB key required';
const TMDB_KEY_REFUSED = 'TMDB did not accept the API key. Check the TMDB key in Settings.';

// What the user is told when `catalogue` can't be reached, or answered with error `status`.
function unreachableText(catalogue, status) {
  return status
    ? `${catalogue} could not be reached (it answered with status ${status}). Try again later.`
    : `${catalogue} could not be reached. Check the internet connection and try again.`;
}

// The JSON answer of one request to `catalogue`. Fails, with a message for the user, for a
// request without an answer, an error status (`refusals` holds texts for statuses that mean more)
// and a body that isn't JSON.
async function askCatalogue(catalogue, url, fetchImpl, refusals = {}) {
  let answer;
  try {
    answer = await fetchImpl(url);
  } catch {
    throw new Error(unreachableText(catalogue));
  }
  if (!answer.ok) throw new Error(refusals[answer.status] ?? unreachableText(catalogue, answer.status));
  try {
    return await answer.json();
  } catch {
    throw new Error(`${catalogue}'s answer could not be read. Try again later.`);
  }
}

const EMPTY_BOOK = { author: '', year: null, cover: null };
const EMPTY_MOVIE = { director: '', year: null, poster: null };

export function bookSearchUrl(title) {
  return `${OPEN_LIBRARY_SEARCH}?title=${encodeURIComponent(title)}&limit=1`;
}

// The key goes in as it is: the catalogue hands keys out as plain hex digits.
export function movieSearchUrl(title, key) {
  return `${TMDB_API}/search/movie?api_key=${key}&query=${encodeURIComponent(title)}`;
}

export function movieCreditsUrl(id, key) {
  return `${TMDB_API}/movie/${id}/credits?api_key=${key}`;
}

function firstOf(list) {
  return Array.isArray(list) && list.length > 0 ? list[0] : undefined;
}

export function bookMetaFrom(answer) {
  const doc = firstOf(answer?.docs);
  if (!doc) return { ...EMPTY_BOOK };
  return {
    author: firstOf(doc.author_name) || '',
    year: doc.first_publish_year || null,
    cover: doc.cover_i ? `${OPEN_LIBRARY_COVERS}/b/id/${doc.cover_i}-M.jpg` : null,
  };
}

// No match gives the empty result; a catalogue not reached fails with a message for the user.
export async function fetchBookMeta(title, fetchImpl = globalThis.fetch) {
  return bookMetaFrom(await askCatalogue('Open Library', bookSearchUrl(title), fetchImpl));
}

function releaseYear(date) {
  if (!date) return null;
  const year = Number.parseInt(String(date).slice(0, 4), 10);
  return Number.isFinite(year) ? year : null;
}

export function movieMetaFrom(match, credits) {
  const director = Array.isArray(credits?.crew) ? credits.crew.find((member) => member?.job === 'Director') : undefined;
  return {
    director: director?.name || '',
    year: releaseYear(match.release_date),
    poster: match.poster_path ? `${TMDB_IMAGES}/t/p/w300${match.poster_path}` : null,
  };
}

const TMDB_REFUSALS = { 401: TMDB_KEY_REFUSED };

// Fails for an empty key before any request, and with a message for the user when TMDB isn't
// reached or refuses the key; no match gives the empty result.
export async function fetchMovieMeta(title, key, fetchImpl = globalThis.fetch) {
  if (!key) throw new Error(TMDB_KEY_REQUIRED);
  const search = await askCatalogue('TMDB', movieSearchUrl(title, key), fetchImpl, TMDB_REFUSALS);
  const match = firstOf(search?.results);
  if (!match) return { ...EMPTY_MOVIE };
  const credits = await askCatalogue('TMDB', movieCreditsUrl(match.id, key), fetchImpl, TMDB_REFUSALS);
  return movieMetaFrom(match, credits);
}
