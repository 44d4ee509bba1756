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
