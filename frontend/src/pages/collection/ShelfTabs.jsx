import { useMemo } from 'react';
import { SHELVES } from '../../lib/shelves.js';
import { shelfCounts } from './shelfCounts.js';

// The key that moves along the tabs, and how: a step, or to the first or last tab.
const MOVES = { ArrowRight: 1, ArrowLeft: -1, Home: 'first', End: 'last' };

function movedIndex(move, index, count) {
  if (move === 'first') return 0;
  if (move === 'last') return count - 1;
  return (index + move + count) % count;
}

// One tab per shelf with its count; the finished shelf is the page's first view. Tab reaches the
// shown shelf's tab and the arrow keys, Home and End show another.
export function ShelfTabs({ kind, entries, shelf, onChange }) {
  const counts = useMemo(() => shelfCounts(entries, kind), [entries, kind]);
  const shelves = SHELVES[kind.type];
  const onKeyDown = (event) => {
    const move = MOVES[event.key];
    if (move === undefined) return;
    event.preventDefault();
    const index = movedIndex(move, shelves.findIndex((candidate) => candidate.id === shelf), shelves.length);
    event.currentTarget.querySelectorAll('[role="tab"]')[index].focus();
    onChange({ shelf: shelves[index].id });
  };
  return (
    <div className="shelf-tabs" role="tablist" aria-label="Shelves" onKeyDown={onKeyDown}>
      {shelves.map((candidate) => (
        <button
          key={candidate.id}
          role="tab"
          aria-selected={candidate.id === shelf}
          tabIndex={candidate.id === shelf ? 0 : -1}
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
