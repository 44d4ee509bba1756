import { useMemo } from 'react';
import { kindFigures, recommenders, yearInReview } from '../../lib/statistics.js';
import { GoalSection } from './GoalSection.jsx';
import { RecommendersSection } from './RecommendersSection.jsx';
import { ReviewCard } from './ReviewCard.jsx';

// The Statistics page below its glance: this year's goal, whose recommendations were loved (of
// all time) and the chosen year's card (none for all time).
export function BelowTheGlance({ books, movies, year, thisYear, today }) {
  const people = useMemo(() => recommenders(books, movies), [books, movies]);
  const review = useMemo(() => year !== null && yearInReview(books, movies, year), [books, movies, year]);
  const doneThisYear = useMemo(
    () => ({ book: kindFigures(books, 'book', thisYear).count, movie: kindFigures(movies, 'movie', thisYear).count }),
    [books, movies, thisYear],
  );
  return (
    <>
      <GoalSection year={thisYear} today={today} done={doneThisYear} />
      <RecommendersSection people={people} />
      {review && <ReviewCard review={review} />}
    </>
  );
}
