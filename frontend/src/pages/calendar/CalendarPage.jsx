import { useMemo, useState } from 'react';
import { useApp } from '../../app/AppContext.js';
import { PageSkeleton } from '../../components/PageSkeleton.jsx';
import { buildActivity, YEARS_MAX, YEARS_MIN } from '../../lib/calendar.js';
import { localTimeZone } from '../../lib/dates.js';
import { DayGrid } from './DayGrid.jsx';
import { MonthGrid } from './MonthGrid.jsx';
import { YearGrid } from './YearGrid.jsx';
import { useYearsField } from './useYearsField.js';

const VIEWS = [
  { id: '30-day', label: '30 Days' },
  { id: '12-month', label: '12 Months' },
  { id: 'years', label: 'Years' },
];

// When books were finished and movies watched: the last 30 days, 12 months or few years.
// Reads the shared lists only; today is taken anew at every drawing.
export function CalendarPage() {
  const { books, movies } = useApp();
  const [view, setView] = useState('30-day');
  const { years, inputProps } = useYearsField(3);
  const activity = useMemo(() => buildActivity(books, movies), [books, movies]);
  const now = Date.now();
  const timeZone = localTimeZone();

  return (
    <PageSkeleton
      eyebrow="Timeline"
      title="Your Calendar"
      emphasis="Calendar"
      subtitle="A chronicle of stories consumed"
    >
      <div className="calendar-tabs">
        {VIEWS.map(({ id, label }) => (
          <button
            key={id}
            className={view === id ? 'calendar-tab active' : 'calendar-tab'}
            aria-pressed={view === id}
            onClick={() => setView(id)}
          >
            {label}
          </button>
        ))}
        {view === 'years' && (
          <input
            type="number"
            className="form-input calendar-years"
            aria-label="Years shown"
            min={YEARS_MIN}
            max={YEARS_MAX}
            {...inputProps}
          />
        )}
      </div>
      {view === '30-day' && <DayGrid now={now} timeZone={timeZone} activity={activity} />}
      {view === '12-month' && <MonthGrid now={now} timeZone={timeZone} books={books} movies={movies} />}
      {view === 'years' && <YearGrid now={now} timeZone={timeZone} books={books} movies={movies} years={years} />}
    </PageSkeleton>
  );
}
