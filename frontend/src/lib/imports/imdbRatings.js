// IMDb's ratings export: one row per rated title, films and everything else IMDb lists.
import { cellText } from './cellValues.js';
import { tenPointFilmRow } from './filmRow.js';

// The title types that are films, as the export has spelled them over the years.
const FILM_TYPES = new Set(['movie', 'tvmovie', 'tv movie']);

// IMDb keeps the day a title was rated, and no day of watching.
const COLUMNS = { title: 'Title', director: 'Directors', year: 'Year', rating: 'Your Rating', date: 'Date Rated' };

function readRow(cells, tally) {
  const titleType = cellText(cells['Title Type']);
  if (!FILM_TYPES.has(titleType.toLowerCase())) {
    return { problem: `"${cellText(cells.Title)}" is a ${titleType || 'title of no type'}; only films are imported` };
  }
  tally.note('dateRated');
  return tenPointFilmRow(cells, tally, COLUMNS);
}

export const IMDB_RATINGS = {
  format: 'imdb',
  label: 'IMDb ratings export',
  kind: 'movie',
  signature: ['Const', 'Your Rating'],
  columns: ['Title', 'Title Type', 'Your Rating', 'Date Rated'],
  readRow,
  wording: {
    dateRated: () => 'IMDb keeps no date of watching: the day each film was rated is taken as the day it was watched',
  },
};
