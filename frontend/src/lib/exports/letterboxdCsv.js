// The watched films as a CSV in the format Letterboxd's importer reads, with the notes of each
// log as the review and the tags as its comma-separated list. Films on the Watchlist are left out: the importer logs every row as
// watched.
import Papa from 'papaparse';
import { isFinished } from '../shelves.js';
import { joinTagList, tagsOf } from '../tags.js';
import { cellOf, notesOf, wholeRatingOf } from './exportCells.js';

const COLUMNS = ['Title', 'Year', 'Directors', 'Rating10', 'WatchedDate', 'Review', 'Tags'];

function movieRow(movie, logs) {
  const rating = wholeRatingOf(movie);
  return [
    cellOf(movie.title),
    cellOf(movie.year),
    cellOf(movie.director),
    rating > 0 ? rating : '',
    cellOf(movie.date_watched),
    notesOf(movie, logs),
    cellOf(joinTagList(tagsOf(movie))),
  ];
}

export function letterboxdCsv(movies, logs) {
  return Papa.unparse({ fields: COLUMNS, data: movies.filter(isFinished).map((movie) => movieRow(movie, logs)) });
}
