import { useMemo, useState } from 'react';
import { useApp } from '../../app/AppContext.js';
import { PageSkeleton } from '../../components/PageSkeleton.jsx';
import { useAfterFirstPaint } from '../../components/useAfterFirstPaint.js';
import { todayLocalISO } from '../../lib/dates.js';
import { kindFigures, statisticsYears } from '../../lib/statistics.js';
import { AskCompanion } from './AskCompanion.jsx';
import { BelowTheGlance } from './BelowTheGlance.jsx';
import { KindGlance } from './KindGlance.jsx';
import { YearChooser } from './YearChooser.jsx';

// The journal in figures: a year (this one by the user's date, or all time) at a glance for
// books and films, whose recommendations were loved, the year's goal, a card to keep and a
// question for the companion. Reads the stored lists only: samples never count.
export function StatisticsPage() {
  const { books, movies } = useApp();
  const today = todayLocalISO();
  const thisYear = Number(today.slice(0, 4));
  const [year, setYear] = useState(thisYear);

  const years = useMemo(() => statisticsYears(books, movies, thisYear), [books, movies, thisYear]);
  const bookFigures = useMemo(() => kindFigures(books, 'book', year), [books, year]);
  const movieFigures = useMemo(() => kindFigures(movies, 'movie', year), [movies, year]);
  // The sections below the glance are out of sight when the page opens: they and their figures
  // come in the frame after the glance is painted.
  const belowShown = useAfterFirstPaint();

  return (
    <div className="statistics-page">
      <PageSkeleton
        eyebrow="Statistics"
        title="Your year in figures"
        emphasis="figures"
        subtitle="What you read and watched, and whose word you trusted"
      >
        <div className="statistics-toolbar">
          <YearChooser years={years} year={year} onChange={setYear} />
          {year !== null && <AskCompanion books={books} movies={movies} year={year} />}
        </div>
        <div className="glance-grid">
          <KindGlance type="book" figures={bookFigures} year={year} />
          <KindGlance type="movie" figures={movieFigures} year={year} />
        </div>
        {belowShown && <BelowTheGlance books={books} movies={movies} year={year} thisYear={thisYear} today={today} />}
      </PageSkeleton>
    </div>
  );
}
