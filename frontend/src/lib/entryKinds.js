// What a book and a film entry hold that differs between the two kinds: the creator and date
// fields, the rating scale and its step (books in half stars, films in whole points) and where
// their logs live.
export const ENTRY_KINDS = {
  book: {
    type: 'book',
    creatorField: 'author',
    dateField: 'date_finished',
    scale: 5,
    step: 0.5,
    logFolder: 'logs/books/',
    logDateLabel: 'Finished',
  },
  movie: {
    type: 'movie',
    creatorField: 'director',
    dateField: 'date_watched',
    scale: 10,
    step: 1,
    logFolder: 'logs/movies/',
    logDateLabel: 'Watched',
  },
};
