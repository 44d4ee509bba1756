// A film row of an export that rates out of ten in whole points, as IMDb and Letterboxd's import
// format do; `columns` names the row's cells for each of the entry's values.
import { cellText, wholeRating, yearFromCell } from './cellValues.js';
import { journalEntry } from './journalEntry.js';
import { splitTagList } from '../tags.js';

export function tenPointFilmRow(cells, tally, columns) {
  const { rating, problem } = wholeRating(cells[columns.rating], 1, 10);
  if (problem) return { problem };
  return {
    entry: journalEntry('movie', {
      title: cellText(cells[columns.title]),
      creator: cellText(cells[columns.director]),
      year: yearFromCell(cells[columns.year]),
      rating,
      date: tally.date(cells[columns.date]),
      tags: columns.tags ? splitTagList(cellText(cells[columns.tags])) : [],
    }),
    notes: columns.notes ? cellText(cells[columns.notes]) : '',
  };
}
