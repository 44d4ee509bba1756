import { useMemo } from 'react';
import { SHELVES } from '../../lib/shelves.js';
import { shelfCounts } from './shelfCounts.js';

// One tab per shelf with its count; the finished shelf is the page's first view.
export function ShelfTabs({ kind, entries, shelf, onChange }) {
  const counts = useMemo(() => shelfCounts(entries, kind), [entries, kind]);
  return (
    <div className="shelf-tabs" role="tablist" aria-label="Shelves">
      {SHELVES[kind.type].map((candidate) => (
        <button
          key={candidate.id}
          role="tab"
          aria-selected={candidate.id === shelf}
          className={candidate.id === shelf ? 'shelf-tab active' : 'shelf-tab'}
          onClick={() => onChange({ shelf: candidate.id })}
        >
          {candidate.label}
          <span className="shelf-count">{counts[candidate.id]}</span>
        </button>
      ))}
    </div>
  );
}
