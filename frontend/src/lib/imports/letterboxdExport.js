// Letterboxd's export: a zip of CSV files (or any of them alone) that each list films. diary.csv
// and reviews.csv hold one row per watch, ratings.csv the current rating of each film,
// watched.csv every film marked watched, watchlist.csv the films still to see. They are folded
// into one entry per film, matched by name and year (a diary row's Letterboxd URI is that of
// the diary entry, not of the film).
import { countText } from '../countText.js';
import { cellText, yearFromCell } from './cellValues.js';
import { journalEntry } from './journalEntry.js';
import { NoticeTally } from './noticeTally.js';
import { splitTagList } from '../tags.js';

// Each file the import reads, with the columns it needs, in the order they are read.
export const LETTERBOXD_FILES = {
  'diary.csv': ['Name', 'Year', 'Rating', 'Watched Date'],
  'reviews.csv': ['Name', 'Year', 'Rating', 'Watched Date', 'Review'],
  'ratings.csv': ['Name', 'Year', 'Rating'],
  'watched.csv': ['Name', 'Year'],
  'watchlist.csv': ['Name', 'Year'],
};

export const LETTERBOXD_EXPORT = {
  format: 'letterboxd',
  label: 'Letterboxd export',
  kind: 'movie',
  signature: ['Letterboxd URI'],
};

// Which of the export's files a CSV chosen alone is: by its name, else by its columns (a
// renamed watchlist can't be told from the watched films but by its name).
export function letterboxdFileOf(fileName, fields) {
  const baseName = fileName.split(/[\\/]/).pop().toLowerCase();
  if (Object.hasOwn(LETTERBOXD_FILES, baseName)) return baseName;
  if (baseName.includes('watchlist')) return 'watchlist.csv';
  if (fields.includes('Review')) return 'reviews.csv';
  if (fields.includes('Watched Date')) return 'diary.csv';
  return fields.includes('Rating') ? 'ratings.csv' : 'watched.csv';
}

// Letterboxd's half stars, 0.5 to 5, as the journal's whole points out of ten.
function tenPointRating(value, tally) {
  const text = cellText(value);
  if (text === '') return { rating: null };
  const points = Number(text) * 2;
  if (!Number.isInteger(points) || points < 1 || points > 10) {
    return { problem: `rating "${text}" is not a number of half stars from 0.5 to 5` };
  }
  tally.note('halfStars', `${text} ★ → ${points}/10`);
  return { rating: points };
}

const filmKey = (cells) => `${cellText(cells.Name).toLowerCase().replace(/\s+/g, ' ')}\n${cellText(cells.Year)}`;

function newFilm(cells, row) {
  return { cells, source: row, watched: false, rating: null, watches: [], diaryRows: 0, reviewRows: 0, tags: [] };
}

// What one row tells of its film.
function takeRow(film, fileName, cells, read, tally) {
  // The diary's and the reviews' rows carry the tags of that watch; the film has them all.
  film.tags.push(...splitTagList(cellText(cells.Tags)));
  if (fileName === 'watchlist.csv') return;
  film.watched = true;
  if (fileName === 'ratings.csv') film.rating = read.rating;
  if (fileName === 'diary.csv' || fileName === 'reviews.csv') {
    film.watches.push({ date: tally.date(cells['Watched Date']), rating: read.rating, review: cellText(cells.Review) });
    if (fileName === 'diary.csv') film.diaryRows += 1;
    else film.reviewRows += 1;
  }
}

function candidateOf(film, tally) {
  const watches = [...film.watches].sort((a, b) => a.date.localeCompare(b.date));
  const latestRated = watches.findLast((watch) => watch.rating !== null);
  const date = watches.length > 0 ? watches[watches.length - 1].date : '';
  if (Math.max(film.diaryRows, film.reviewRows) > 1) tally.note('rewatches', cellText(film.cells.Name));
  if (film.watched && date === '') tally.note('undated', cellText(film.cells.Name));
  return {
    entry: journalEntry('movie', {
      title: cellText(film.cells.Name),
      year: yearFromCell(film.cells.Year),
      rating: film.rating ?? latestRated?.rating ?? null,
      date,
      status: film.watched ? '' : 'watchlist',
      tags: film.tags,
    }),
    notes: watches
      .map((watch) => watch.review)
      .filter(Boolean)
      .join('\n\n'),
    source: film.source,
  };
}

// { candidates, skipped, notices } of the export's files, given as [{ fileName, rows }] with
// fileName one of LETTERBOXD_FILES and rows as readCsvTable gives them.
export function letterboxdCandidates(files) {
  const tally = new NoticeTally();
  const films = new Map();
  const skipped = [];
  const ordered = Object.keys(LETTERBOXD_FILES).flatMap((name) => files.filter((file) => file.fileName === name));
  for (const { fileName, rows } of ordered) {
    for (const { row, cells } of rows) {
      const read = tenPointRating(cells.Rating, tally);
      if (read.problem) skipped.push({ row, reason: `${fileName}: ${read.problem}` });
      else if (cellText(cells.Name) === '') skipped.push({ row, reason: `${fileName}: the row has no name` });
      else {
        const key = filmKey(cells);
        if (!films.has(key)) films.set(key, newFilm(cells, row));
        takeRow(films.get(key), fileName, cells, read, tally);
      }
    }
  }
  const candidates = Array.from(films.values(), (film) => candidateOf(film, tally));
  if (candidates.length > 0) tally.note('noDirectors');
  return {
    candidates,
    skipped,
    notices: tally.texts({
      rewatches: (count, example) =>
        `${countText(count, 'film')} watched more than once: each is one entry, dated by the latest watch, e.g. "${example}"`,
      undated: (count, example) => `${countText(count, 'watched film')} without a diary date: no date watched, e.g. "${example}"`,
      noDirectors: () => "Letterboxd's export names no directors: each film's director is left empty",
      halfStars: (count, example) => `Star ratings are points out of 10 in the journal, e.g. ${example}`,
    }),
  };
}
