import { buildDayGrid, cellEmojis, WEEKDAY_LABELS } from '../../lib/calendar.js';
import { formatDate } from '../../lib/dates.js';
import { CalendarCell } from './CalendarCell.jsx';

function cellClass(cell) {
  const classes = ['calendar-cell'];
  if (cell.outside) classes.push('outside');
  if (cell.books || cell.movies) classes.push('has-items');
  if (cell.today) classes.push('today');
  return classes.join(' ');
}

// The 30-day window as Monday-to-Sunday weeks, the days around it dimmed; a day with entries
// lists their titles.
export function DayGrid({ now, timeZone, activity }) {
  return (
    <div className="calendar-grid">
      {WEEKDAY_LABELS.map((label) => (
        <div key={label} className="calendar-header-cell">
          {label}
        </div>
      ))}
      {buildDayGrid(now, timeZone, activity).map((cell) => (
        <CalendarCell
          key={cell.key}
          entries={cell.entries}
          when={formatDate(cell.key)}
          current={cell.today}
          className={cellClass(cell)}
        >
          <div className="calendar-day" aria-hidden="true">
            {cell.monthLabel && <span className="calendar-month">{cell.monthLabel}</span>}
            {cell.monthLabel && ' '}
            {cell.day}
          </div>
          <div className="calendar-emojis" aria-hidden="true">
            {cellEmojis(cell)}
          </div>
        </CalendarCell>
      ))}
    </div>
  );
}
