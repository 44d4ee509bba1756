import { useState } from 'react';
import { isRated } from '../lib/ratings.js';

// Stars; with onChange an input that previews the star under the pointer. Shown without
// onChange, a rating of 0 reads "Not rated" rather than five empty stars.
export function Rating({ value, max = 5, onChange }) {
  const [hover, setHover] = useState(0);
  const shown = hover || value;
  if (!onChange && !isRated(value)) return <span className="rating-none">Not rated</span>;

  const star = (index) => {
    const className = index < shown ? 'star filled' : 'star';
    if (!onChange) {
      return (
        <span key={index} className={className}>
          ★
        </span>
      );
    }
    return (
      <span
        key={index}
        className={className}
        onMouseEnter={() => setHover(index + 1)}
        onMouseLeave={() => setHover(0)}
        onClick={() => onChange(index + 1)}
      >
        ★
      </span>
    );
  };

  return (
    <div className={onChange ? 'rating rating-input' : 'rating'}>
      {Array.from({ length: max }, (_, index) => star(index))}
    </div>
  );
}
