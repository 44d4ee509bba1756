import { RatingBadge } from '../../components/RatingBadge.jsx';
import { shelfOf } from '../../lib/shelves.js';

// A finished entry's rating, or the shelf of one not yet read or watched, which has none.
export function EntryStanding({ entry, kind, className }) {
  const shelf = shelfOf(entry, kind.type);
  if (!shelf.finished) return <span className="shelf-badge">{shelf.label}</span>;
  return <RatingBadge value={entry.my_rating} scale={kind.scale} className={className} />;
}
