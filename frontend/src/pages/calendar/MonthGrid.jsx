import { buildMonthCards } from '../../lib/calendar.js';

// The last twelve months, the current one last.
export function MonthGrid({ now, timeZone, books, movies }) {
  return (
    <div className="month-grid">
      {buildMonthCards(now, timeZone, books, movies).map((card) => (
        <div key={card.label} className="month-card">
          <div className="month-name">{card.label}</div>
          <div className="month-stats">
            {card.books > 0 && <span>📚 {card.books}</span>}
            {card.movies > 0 && <span>🍿 {card.movies}</span>}
            {card.books === 0 && card.movies === 0 && <span className="month-empty">—</span>}
          </div>
        </div>
      ))}
    </div>
  );
}
