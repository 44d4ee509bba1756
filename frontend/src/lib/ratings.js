// Ratings arrive from the tables as text; the page works with numbers.

// The decimal number at the start of the text ("4.5" -> 4.5), else 0 ("" or "n/a" -> 0).
export function ratingToNumber(text) {
  // Most ratings are numbers already (withNumericRatings); parseFloat would write them out first.
  const number = typeof text === 'number' ? text : Number.parseFloat(text);
  return Number.isFinite(number) ? number : 0;
}

// A rating of 0 (or none) means the entry was not rated, e.g. a Goodreads review without stars.
export function isRated(rating) {
  return ratingToNumber(rating) > 0;
}

export function withNumericRatings(entries) {
  return entries.map((entry) => ({ ...entry, my_rating: ratingToNumber(entry.my_rating) }));
}

// Whether `number` is a rating the kind's scale holds: a whole number of its steps from one
// step to the top (books 0.5 to 5 by halves, films 1 to 10).
function isOnScale(number, { scale, step }) {
  return Number.isFinite(number) && number >= step && number <= scale && Number.isInteger(number / step);
}

// "1 star", "4.5 stars": a choice of the star input as it is read out.
export function starsText(rating) {
  return rating === 1 ? '1 star' : `${rating} stars`;
}

// A rating read from a file the journal imports: { rating } (null when empty or `notRated`), or
// { problem } naming the text that is no rating on the kind's scale. Never a rating the text
// did not say: "4.3" is refused, not taken as 4 or 4.5.
export function readRating(value, kind, notRated = null) {
  const text = value === null || value === undefined ? '' : String(value).trim();
  if (text === '' || text === notRated) return { rating: null };
  const number = Number(text);
  if (isOnScale(number, kind)) return { rating: number };
  const what = kind.step === 1 ? 'a whole number' : 'a number of half stars';
  return { problem: `rating "${text}" is not ${what} from ${kind.step} to ${kind.scale}` };
}

// Quarter stars (3.75, 4.25) to half stars: the nearest half, and a quarter, which lies exactly
// between two halves, goes up (3.75 -> 4, 4.25 -> 4.5, 0.25 -> 0.5): the reader gave more than
// the half below, and the lowest quarter still counts as rated.
export function nearestHalfStar(stars) {
  return Math.floor(stars * 2 + 0.5) / 2;
}

// A rating in whole stars for a service that has no halves: a half star goes up (4.5 -> 5), the
// same way a quarter star goes up to a half. 0 stays 0 (not rated).
export function wholeStars(rating) {
  return Math.floor(ratingToNumber(rating) + 0.5);
}
