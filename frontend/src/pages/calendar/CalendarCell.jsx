import { useId, useLayoutEffect, useRef, useState } from 'react';
import { useEntryRequest } from '../../app/entryRequest.js';

const KINDS = {
  book: { icon: '📚', label: 'Book' },
  movie: { icon: '🍿', label: 'Movie' },
};

// A day or month of the calendar. One that holds entries is a button whose titles show while it
// is hovered or focused, and stay while the pointer or focus moves into them; choosing one opens
// the entry's detail dialog on its page. Escape hides them and gives focus back to the cell.
// The titles open below the cell, or above it where the window has more room there.
export function CalendarCell({ entries, label, className, children }) {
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
  if (entries.length === 0) return <div className={className}>{children}</div>;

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
        aria-label={`${label}: ${entries.map((entry) => entry.title).join(', ')}`}
        aria-expanded={shown}
        aria-controls={shown ? listId : undefined}
      >
        {children}
      </button>
      {shown && (
        <div ref={popover} className={above ? 'calendar-popover above' : 'calendar-popover'}>
          <ul id={listId} className="calendar-popover-list" aria-label={label}>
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
