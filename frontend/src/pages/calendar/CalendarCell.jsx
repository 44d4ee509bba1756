import { useId, useLayoutEffect, useRef, useState } from 'react';
import { useEntryRequest } from '../../app/entryRequest.js';

const KINDS = {
  book: { icon: '📚', label: 'Book' },
  movie: { icon: '🍿', label: 'Movie' },
};

// "Mar 14, 2026: 2 entries": a cell's name for a screen reader. The date is written as the page
// shows it, so that speech control finds the cell by the text on it.
function cellName(when, count) {
  if (count === 0) return `${when}: no entries`;
  return `${when}: ${count === 1 ? '1 entry' : `${count} entries`}`;
}

// A day or month of the calendar, named by `when` (its date or month as the page writes them)
// and its count of entries; `current` marks today. One that holds entries is a button whose
// titles show while it is hovered or focused, and stay while the pointer or focus moves into
// them; choosing one opens the entry's detail dialog on its page. Escape hides them and gives
// focus back to the cell; Enter, Space or a click shows them again. The titles open below the
// cell, or above it where the window has more room there. The drawn content is for the eye
// only.
export function CalendarCell({ entries, when, current, className, children }) {
  const { openEntry } = useEntryRequest();
  const [hovered, setHovered] = useState(false);
  const [focused, setFocused] = useState(false);
  const [dismissed, setDismissed] = useState(false);
  const [above, setAbove] = useState(false);
  const slot = useRef(null);
  const popover = useRef(null);
  const trigger = useRef(null);
  const listId = useId();
  const shown = (hovered || focused) && !dismissed;
  useLayoutEffect(() => {
    if (!shown) return;
    const cell = slot.current.getBoundingClientRect();
    const roomBelow = window.innerHeight - cell.bottom;
    setAbove(popover.current.offsetHeight > roomBelow && cell.top > roomBelow);
  }, [shown]);
  const currentDate = current ? 'date' : undefined;
  if (entries.length === 0) {
    return (
      <div className={className} aria-current={currentDate}>
        {children}
        <span className="visually-hidden">{cellName(when, 0)}</span>
      </div>
    );
  }

  const leave = (event) => {
    if (event.currentTarget.contains(event.relatedTarget)) return;
    setFocused(false);
    setDismissed(false);
  };
  const onKeyDown = (event) => {
    if (event.key !== 'Escape' || !shown) return;
    event.stopPropagation();
    setDismissed(true);
    trigger.current.focus();
  };

  return (
    <div
      ref={slot}
      className="calendar-slot"
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => {
        setHovered(false);
        setDismissed(false);
      }}
      onFocus={() => setFocused(true)}
      onBlur={leave}
      onKeyDown={onKeyDown}
    >
      <button
        ref={trigger}
        type="button"
        className={className}
        aria-label={cellName(when, entries.length)}
        aria-current={currentDate}
        aria-expanded={shown}
        aria-controls={shown ? listId : undefined}
        onClick={() => setDismissed(false)}
      >
        {children}
      </button>
      {shown && (
        <div ref={popover} className={above ? 'calendar-popover above' : 'calendar-popover'}>
          <ul id={listId} className="calendar-popover-list" aria-label={when}>
            {entries.map((entry, index) => (
              <li key={index}>
                <button
                  type="button"
                  className="calendar-entry"
                  onClick={() => openEntry({ kind: entry.type, id: entry.id })}
                >
                  <span className="calendar-entry-icon" aria-hidden="true">
                    {KINDS[entry.type].icon}
                  </span>
                  <span className="calendar-entry-title">{entry.title}</span>
                  <span className="calendar-entry-kind">{KINDS[entry.type].label}</span>
                </button>
              </li>
            ))}
          </ul>
        </div>
      )}
    </div>
  );
}
