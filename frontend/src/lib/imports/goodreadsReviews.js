// Goodreads' review.json: a list of review objects, of which those marked read are journal books
// and the review's text their notes.
import { countText } from '../countText.js';
import { cellText, wholeRating } from './cellValues.js';
import { csvCandidates } from './csvCandidates.js';
import { reviewText } from './goodreadsLibrary.js';
import { journalEntry } from './journalEntry.js';
import { isPlainObject } from './quilloraBackup.js';

// `updated_at` is a date and a time separated by a space: the date is the day it was finished.
const dayOf = (updatedAt) => cellText(updatedAt).split(' ')[0];

function readRow(review, tally) {
  const { rating, problem } = wholeRating(review.rating, 1, 5, '0');
  if (problem) return { problem };
  return {
    entry: journalEntry('book', {
      title: cellText(review.book),
      rating,
      date: tally.date(dayOf(review.updated_at)),
      recommendedBy: 'Goodreads',
    }),
    notes: reviewText(review.review),
  };
}

export const GOODREADS_REVIEWS = {
  format: 'goodreads-reviews',
  label: 'Goodreads review.json',
  kind: 'book',
  readRow,
};

// { candidates, skipped, notices } of review.json's `text`; `source` is a review's place in the
// list, counted from 1. Throws when the text is no list of reviews.
export function goodreadsReviews(text, fileName) {
  let reviews;
  try {
    reviews = JSON.parse(text);
  } catch (error) {
    throw new Error(`"${fileName}" is not a Goodreads review.json: it is not JSON (${error.message})`);
  }
  if (!Array.isArray(reviews) || !reviews.every(isPlainObject)) {
    throw new Error(`"${fileName}" is not a Goodreads review.json: expected a list of reviews`);
  }
  const rows = reviews.map((cells, index) => ({ row: index + 1, cells }));
  const readRows = rows.filter(({ cells }) => cells.read_status === 'read');
  const { candidates, skipped, notices } = csvCandidates({ rows: readRows }, GOODREADS_REVIEWS);
  const unread = rows.length - readRows.length;
  if (unread > 0) notices.push(`${countText(unread, 'review')} not marked read left out`);
  return { candidates, skipped, notices };
}
