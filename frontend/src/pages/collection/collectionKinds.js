// Every point in which the books page and the movies page differ, as data for the one
// collection page they share.
import { ENTRY_KINDS } from '../../lib/entryKinds.js';
import { fetchBookMeta, fetchMovieMeta } from '../../lib/metadata.js';

export const BOOKS = {
  ...ENTRY_KINDS.book,
  // The data server's table for this kind, as requestJournal and saveEntry name it.
  journalPart: 'books',
  header: {
    eyebrow: 'Library',
    title: 'Your Books',
    emphasis: 'Books',
    subtitle: 'A record of pages turned and worlds explored',
  },
  countStat: { icon: '📚', variant: 'books', label: 'Books read' },
  topStat: { label: 'Five stars', isTop: (rating) => rating === 5 },
  searchPlaceholder: 'Search books...',
  ratingChips: [5, 4, 3],
  empty: {
    icon: '📚',
    title: 'Your library awaits',
    desc: 'Add your first book to begin',
    button: 'Add a Book',
  },
  noun: 'book',
  creatorLabel: 'Author',
  dateLabel: 'Date Finished',
  dateColumn: 'Finished',
  // Dialogs and flows.
  ratingInput: 'stars',
  lookupButton: '🔍 Fetch Metadata',
  // Open Library needs no key; only a found author counts as a find.
  lookup: { needsKey: false, run: (title, key, fetchImpl) => fetchBookMeta(title, fetchImpl), found: (meta) => meta.author !== '' },
  addTitle: 'Add a New Book',
  titlePlaceholder: 'Book title',
  addButton: 'Add Book',
  busyAddSpinner: true,
  bodyKey: 'book',
  addedToast: 'Book added',
  updatedToast: 'Book updated',
};

export const MOVIES = {
  ...ENTRY_KINDS.movie,
  journalPart: 'movies',
  header: {
    eyebrow: 'Cinema',
    title: 'Your Movies',
    emphasis: 'Movies',
    subtitle: "Every film is a journey into another's vision",
  },
  countStat: { icon: '🎬', variant: 'movies', label: 'Movies watched' },
  topStat: { label: 'Masterpieces', isTop: (rating) => rating >= 9 },
  searchPlaceholder: 'Search movies...',
  ratingChips: [],
  empty: {
    icon: '🎬',
    title: 'Your cinema awaits',
    desc: 'Add your first movie',
    button: 'Add a Movie',
  },
  noun: 'movie',
  creatorLabel: 'Director',
  dateLabel: 'Date Watched',
  dateColumn: 'Watched',
  ratingInput: 'slider',
  lookupButton: '🔍 Fetch from TMDB',
  // Whatever is found counts: a match without a director still has a year or a poster.
  lookup: {
    needsKey: true,
    run: (title, key, fetchImpl) => fetchMovieMeta(title, key, fetchImpl),
    found: (meta) => Object.values(meta).some(Boolean),
  },
  addTitle: 'Add a New Movie',
  titlePlaceholder: 'Movie title',
  addButton: 'Add Movie',
  busyAddSpinner: false,
  bodyKey: 'movie',
  addedToast: 'Movie added',
  updatedToast: 'Movie updated',
};

// The table's columns in order: header label, the field shown and sorted by, how it compares.
export function tableColumns(kind) {
  return [
    { label: 'Title', field: 'title', compare: 'text' },
    { label: kind.creatorLabel, field: kind.creatorField, compare: 'text' },
    { label: 'Year', field: 'year', compare: 'number' },
    { label: 'Rating', field: 'my_rating', compare: 'number' },
    { label: kind.dateColumn, field: kind.dateField, compare: 'date' },
    { label: 'Source', field: 'recommended_by', compare: 'text' },
    { label: 'Tags', field: 'tags', compare: 'tags' },
  ];
}
