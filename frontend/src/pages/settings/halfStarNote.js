// What the Goodreads export changes: Goodreads takes whole stars only, so a half star is written
// rounded up (wholeStars). Said where the export is offered, and only when a book has a half.
import { ratingToNumber } from '../../lib/ratings.js';
import { countText } from '../../lib/countText.js';

export function halfStarNote(books) {
  const halves = books.filter((book) => !Number.isInteger(ratingToNumber(book.my_rating))).length;
  if (halves === 0) return '';
  return `Goodreads takes whole stars only: ${countText(halves, 'half-star rating')} will be rounded up (4.5 → 5). The journal zip keeps the halves.`;
}
