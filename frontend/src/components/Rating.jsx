import { useId, useState } from 'react';
import { isRated, starsText } from '../lib/ratings.js';

// A star drawn for `shown`: full, half (its left half filled) or empty.
function starClass(index, shown) {
  if (index + 1 <= shown) return 'star filled';
  return index + 0.5 <= shown ? 'star half' : 'star';
}

// Stars. With onChange a radio group named "Rating" in half stars: one native radio per half,
// so Tab reaches the group and the arrow keys move and choose half a star at a time, each read
// as "4.5 stars". Under the pointer each star is two halves, the left one the half below the
// star's whole; the choice under the pointer is previewed. Shown without onChange, the stars
// are one image read as "4.5 of 5 stars", and a rating of 0 reads "Not rated" rather than five
// empty stars.
export function Rating({ value, max = 5, onChange }) {
  const [hover, setHover] = useState(0);
  const group = useId();
  const shown = hover || value;
  if (!onChange && !isRated(value)) return <span className="rating-none">Not rated</span>;

  const stars = Array.from({ length: max }, (_, index) => index);

  if (!onChange) {
    return (
      <div className="rating" role="img" aria-label={`${value} of ${max} stars`}>
        {stars.map((index) => (
          <span key={index} className={starClass(index, shown)}>
            ★
          </span>
        ))}
      </div>
    );
  }
  return (
    <div className="rating rating-input" role="radiogroup" aria-label="Rating" onMouseLeave={() => setHover(0)}>
      {stars.map((index) => (
        <span key={index} className={starClass(index, shown)}>
          {[index + 0.5, index + 1].map((choice) => (
            <label
              key={choice}
              className={Number.isInteger(choice) ? 'star-choice star-right' : 'star-choice star-left'}
              onMouseEnter={() => setHover(choice)}
            >
              <input
                type="radio"
                className="visually-hidden"
                name={group}
                value={choice}
                checked={value === choice}
                onChange={() => onChange(choice)}
                aria-label={starsText(choice)}
              />
            </label>
          ))}
          <span aria-hidden="true">★</span>
        </span>
      ))}
    </div>
  );
}
