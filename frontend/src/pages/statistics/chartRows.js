import { MONTH_LABELS } from '../../lib/calendar.js';

// The rows the glance's charts draw, and the sentence a screen reader hears for each chart.

// A year's twelve months, or every year for all time.
export function periodRows(perMonth, year) {
  if (year === null) return perMonth.map(({ year: shownYear, count }) => ({ label: String(shownYear), value: count }));
  return perMonth.map((count, index) => ({ label: MONTH_LABELS[index], value: count }));
}

export function ratingRows(ratings) {
  return ratings.map(({ rating, count }) => ({ label: String(rating), value: count }));
}

// "Books per month in 2026: Jan 2, Feb 0, ..." or "no entries" when the list is empty.
export function chartSummary(title, rows) {
  const parts = rows.map(({ label, value }) => `${label} ${value}`);
  return `${title}: ${parts.length > 0 ? parts.join(', ') : 'none'}`;
}
