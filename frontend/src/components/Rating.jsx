import { useId, useState } from 'react';
import { isRated } from '../lib/ratings.js';

const starName = (count) => (count === 1 ? '1 star' : `${count} stars`);

// Stars. With onChange a radio group named "Rating": one native radio per star, so Tab reaches
// the group and the arrow keys move and choose; the star under the pointer is previewed. Shown
// without onChange, the stars are one image read as "4 of 5 stars", and a rating of 0 reads
// "Not rated" rather than five empty stars.
export function Rating({ value, max = 5, onChange }) {
  const [hover, setHover] = useState(0);
  const group = useId();
  const shown = hover || value;
  if (!onChange && !isRated(value)) return <span className="rating-none">Not rated</span>;

  const starClass = (index) => (index < shown ? 'star filled' : 'star');
  const stars = Array.from({ length: max }, (_, index) => index);

  if (!onChange) {
    return (
      <div className="rating" role="img" aria-label={`${value} of ${max} stars`}>
        {stars.map((index) => (
          <span key={index} className={starClass(index)}>
            ★
          </span>
        ))}
      </div>
    );
  }
  return (
    <div className="rating rating-input" role="radiogroup" aria-label="Rating" onMouseLeave={() => setHover(0)}>
      {stars.map((index) => (
        <label key={index} className={starClass(index)} onMouseEnter={() => setHover(index + 1)}>
          <input
            type="radio"
            className="visually-hidden"
            name={group}
            value={index + 1}
            checked={value === index + 1}
            onChange={() => onChange(index + 1)}
            aria-label={starName(index + 1)}
          />
          <span aria-hidden="true">★</span>
        </label>
      ))}
    </div>
  );
}
