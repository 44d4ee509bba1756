import { buildMonthCards } from '../../lib/calendar.js';
import { CalendarCell } from './CalendarCell.jsx';

// The last twelve months, the current one last; a month with entries lists their titles.
export function MonthGrid({ now, timeZone, books, movies }) {
  return (
    <div className="month-grid">
      {buildMonthCards(now, timeZone, books, movies).map((card) => (
        <CalendarCell
          key={card.label}
          entries={card.entries}
          when={card.label}
          className="month-card"
        >
          <div className="month-name" aria-hidden="true">
            {card.label}
          </div>
          <div className="month-stats" aria-hidden="true">
            {card.books > 0 && <span>📚 {card.books}</span>}
            {card.movies > 0 && <span>🍿 {card.movies}</span>}
            {card.books === 0 && card.movies === 0 && <span className="month-empty">—</span>}
          </div>
        </CalendarCell>
      ))}
    </div>
  );
}
