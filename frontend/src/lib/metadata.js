// Creator, year and image of a title from the public catalogues: Open Library for books, TMDB
// for films. `fetchImpl` stands in for the browser's fetch in tests.

const OPEN_LIBRARY_SEARCH = 'https://openlibrary.org/search.json';
const OPEN_LIBRARY_COVERS = 'https://covers.openlibrary.org';
const TMDB_API = 'https://api.themoviedb.org/3';
const TMDB_IMAGES = 'https://image.tmdb.org';

export const TMDB_KEY_REQUIRED = 'TMDB key required';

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

// Never fails: an unreachable service or an unreadable answer gives the empty result.
export async function fetchBookMeta(title, fetchImpl = globalThis.fetch) {
  try {
    const answer = await fetchImpl(bookSearchUrl(title));
    return bookMetaFrom(await answer.json());
  } catch {
    return { ...EMPTY_BOOK };
  }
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

// Fails for an empty key before any request, and for requests or bodies that fail; an error
// answer of the service without results gives the empty result.
export async function fetchMovieMeta(title, key, fetchImpl = globalThis.fetch) {
  if (!key) throw new Error(TMDB_KEY_REQUIRED);
  const search = await (await fetchImpl(movieSearchUrl(title, key))).json();
  const match = firstOf(search?.results);
  if (!match) return { ...EMPTY_MOVIE };
  const credits = await (await fetchImpl(movieCreditsUrl(match.id, key))).json();
  return movieMetaFrom(match, credits);
}
