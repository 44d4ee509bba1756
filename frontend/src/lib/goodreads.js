// The Goodreads import: review.json's read reviews turned into journal books, and the list the
// journal holds afterwards.
import { importedDate } from './dates.js';

const NO_META = { author: '', year: null, cover: null };

// The reviews of a review.json text whose read_status is "read", in file order. Throws when
// the text isn't JSON or doesn't hold a list.
export function readReviews(text) {
  const reviews = JSON.parse(text);
  if (!Array.isArray(reviews)) throw new Error('review.json does not hold a list of reviews');
  return reviews.filter((review) => review?.read_status === 'read');
}

// An id counts as the whole number its text begins with, 0 when it doesn't begin with a digit.
// BigInt, because an id from generateId may begin with twenty or more digits.
function leadingNumber(id) {
  const digits = /^\d+/.exec(String(id ?? ''));
  return digits ? BigInt(digits[0]) : 0n;
}

// The first id for new books: 1 for an empty list, else one more than the largest id.
export function firstFreeId(books) {
  if (!books.length) return 1n;
  let largest = 0n;
  for (const book of books) {
    const number = leadingNumber(book.id);
    if (number > largest) largest = number;
  }
  return largest + 1n;
}

function textOrEmpty(value) {
  return value === null || value === undefined || value === '' ? '' : String(value);
}

// One imported book, its members in the journal's order, its title without spaces at either end.
export function bookFromReview(review, id, meta = NO_META) {
  const updatedAt = textOrEmpty(review.updated_at);
  return {
    id,
    title: textOrEmpty(review.book).trim(),
    author: meta.author,
    year: meta.year,
    my_rating: review.rating || null,
    date_finished: importedDate(updatedAt),
    recommended_by: 'Goodreads',
    summary_path: null,
    notes: '',
    cover: meta.cover,
  };
}

function titleKey(book) {
  return textOrEmpty(book.title).toLowerCase().trim();
}

// The new books whose title (compared lower-cased and without surrounding spaces) neither a
// stored book nor an earlier new book has, and how many were left out for each reason. Stored
// books all stay: an import adds to the journal and never removes from it.
export function newTitlesOnly(stored, added) {
  const storedTitles = new Set(stored.map(titleKey));
  const seen = new Set();
  const left = { alreadyStored: 0, repeated: 0 };
  const kept = [];
  for (const book of added) {
    const key = titleKey(book);
    if (storedTitles.has(key)) left.alreadyStored += 1;
    else if (seen.has(key)) left.repeated += 1;
    else {
      seen.add(key);
      kept.push(book);
    }
  }
  return { kept, ...left };
}

async function lookUp(fetchMeta, title) {
  try {
    return { ...NO_META, ...(await fetchMeta(title)) };
  } catch {
    return NO_META;
  }
}

// The journal's book list after importing `reviews` (already filtered to read ones): the
// current books in "append" mode or none in "replace" mode, followed by the new books, the
// new books of a title already there left out when asked. `fetchMeta` (a title to { author,
// year, cover }) fills the new books when given; lookups run one after another and
// `onProgress(done, total)` hears of each. `added` counts the new books stored, `alreadyStored`
// and `repeated` those left out because a stored book or an earlier new book has their title.
export async function combineImport({ books, reviews, mode, removeDups, fetchMeta = null, onProgress = () => {} }) {
  const base = mode === 'replace' ? [] : [...books];
  let nextId = firstFreeId(base);
  const added = [];
  onProgress(0, reviews.length);
  for (const review of reviews) {
    const title = textOrEmpty(review.book).trim();
    const meta = fetchMeta && title ? await lookUp(fetchMeta, title) : NO_META;
    added.push(bookFromReview(review, String(nextId), meta));
    nextId += 1n;
    onProgress(added.length, reviews.length);
  }
  const { kept, alreadyStored, repeated } = removeDups
    ? newTitlesOnly(base, added)
    : { kept: added, alreadyStored: 0, repeated: 0 };
  return { books: [...base, ...kept], added: kept.length, alreadyStored, repeated };
}
