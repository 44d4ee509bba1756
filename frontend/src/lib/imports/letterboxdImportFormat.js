// The CSV format Letterboxd's importer reads (Title, Year, Directors, Rating10, WatchedDate,
// Review, Tags), as Quillora's own Letterboxd export writes it: one watched film per row.
import { tenPointFilmRow } from './filmRow.js';

const COLUMNS = {
  title: 'Title',
  director: 'Directors',
  year: 'Year',
  rating: 'Rating10',
  date: 'WatchedDate',
  notes: 'Review',
  tags: 'Tags',
};

export const LETTERBOXD_IMPORT_FORMAT = {
  format: 'letterboxd',
  label: 'Letterboxd import file',
  kind: 'movie',
  signature: ['Rating10', 'WatchedDate'],
  columns: ['Title', 'Year', 'Rating10', 'WatchedDate'],
  readRow: (cells, tally) => tenPointFilmRow(cells, tally, COLUMNS),
};
