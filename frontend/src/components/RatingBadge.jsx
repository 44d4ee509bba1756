import { isRated } from '../lib/ratings.js';

// A rating as "★ 4/5" in a badge, read as "4 of 5", or "Not rated" for an entry without one.
export function RatingBadge({ value, scale, className = 'rating-badge' }) {
  if (!isRated(value)) return <span className={`${className} unrated`}>Not rated</span>;
  return (
    <span className={className} role="img" aria-label={`${value} of ${scale}`}>
      <span className="star filled">★</span> {value}/{scale}
    </span>
  );
}
