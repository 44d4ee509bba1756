import { decodeTags } from '../lib/tags.js';

// An entry's tags as small labels; nothing for an entry without tags.
export function TagList({ cell, className = '' }) {
  const tags = decodeTags(cell);
  if (tags.length === 0) return null;
  return (
    <ul className={`tag-list ${className}`.trim()} aria-label="Tags">
      {tags.map((tag) => (
        <li key={tag} className="tag">
          {tag}
        </li>
      ))}
    </ul>
  );
}
