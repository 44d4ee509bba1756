import { useMemo } from 'react';
import { kindFigures, recommenders, tagFigures, yearInReview } from '../../lib/statistics.js';
import { GoalSection } from './GoalSection.jsx';
import { RecommendersSection } from './RecommendersSection.jsx';
import { ReviewCard } from './ReviewCard.jsx';
import { TagsSection } from './TagsSection.jsx';

// The Statistics page below its glance: this year's goal, whose recommendations were loved (of
// all time), the chosen year's most used tags and its card (none for all time).
export function BelowTheGlance({ books, movies, year, thisYear, today }) {
  const people = useMemo(() => recommenders(books, movies), [books, movies]);
  const tags = useMemo(() => tagFigures(books, movies, year), [books, movies, year]);
  const review = useMemo(() => year !== null && yearInReview(books, movies, year), [books, movies, year]);
  const doneThisYear = useMemo(
    () => ({ book: kindFigures(books, 'book', thisYear).count, movie: kindFigures(movies, 'movie', thisYear).count }),
    [books, movies, thisYear],
  );
  return (
    <>
      <GoalSection year={thisYear} today={today} done={doneThisYear} />
      <RecommendersSection people={people} />
      <TagsSection tags={tags} />
      {review && <ReviewCard review={review} />}
    </>
  );
}
