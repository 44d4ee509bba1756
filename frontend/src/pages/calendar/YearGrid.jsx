import { buildYearCards } from '../../lib/calendar.js';

function YearStat({ icon, name, count }) {
  return (
    <div className="year-stat">
      <div className="year-stat-icon" role="img" aria-label={name}>
        {icon}
      </div>
      <div className="year-stat-count">{count}</div>
    </div>
  );
}

// One card per year, the current year first; both counts always shown.
export function YearGrid({ now, timeZone, books, movies, years }) {
  return (
    <div className="year-grid">
      {buildYearCards(now, timeZone, books, movies, years).map((card) => (
        <div key={card.year} className="year-card">
          <div className="year-number">{card.year}</div>
          <div className="year-stats">
            <YearStat icon="📚" name="Books" count={card.books} />
            <YearStat icon="🍿" name="Movies" count={card.movies} />
          </div>
        </div>
      ))}
    </div>
  );
}
