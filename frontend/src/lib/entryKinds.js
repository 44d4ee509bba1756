// What a book and a film entry hold that differs between the two kinds: the creator and date
// fields (from the one list of fields), the rating scale and its step (books in half stars,
// films in whole points) and where their logs live.
import { TABLE_OF_TYPE } from './entryFields.js';

export const ENTRY_KINDS = {
  book: {
    type: 'book',
    creatorField: TABLE_OF_TYPE.book.creatorField,
    dateField: TABLE_OF_TYPE.book.dateField,
    scale: 5,
    step: 0.5,
    logFolder: 'logs/books/',
    logDateLabel: 'Finished',
  },
  movie: {
    type: 'movie',
    creatorField: TABLE_OF_TYPE.movie.creatorField,
    dateField: TABLE_OF_TYPE.movie.dateField,
    scale: 10,
    step: 1,
    logFolder: 'logs/movies/',
    logDateLabel: 'Watched',
  },
};
