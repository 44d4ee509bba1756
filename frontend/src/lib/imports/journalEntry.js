// An imported entry with the journal's members, in the tables' order, and the journal's shelf
// rule: an entry that is not on the finished shelf has no rating and no date.
import { shelfOf } from '../shelves.js';

// One literal per kind rather than computed member names: an import builds thousands of entries,
// and V8 builds a literal of fixed shape many times faster, all sharing one shape.
const BUILDERS = {
  book: ({ title, creator, year, rating, date, recommendedBy, status, cover, isbn }) => ({
    title,
    author: creator,
    year,
    my_rating: rating,
    date_finished: date,
    recommended_by: recommendedBy,
    status,
    cover,
    isbn,
  }),
  movie: ({ title, creator, year, rating, date, recommendedBy, status, cover }) => ({
    title,
    director: creator,
    year,
    my_rating: rating,
    date_watched: date,
    recommended_by: recommendedBy,
    status,
    cover,
  }),
};

export function journalEntry(
  type,
  { title, creator = '', year = null, rating = null, date = '', recommendedBy = '', status = '', cover = '', isbn = '' },
) {
  const finished = shelfOf({ status }, type).finished;
  return BUILDERS[type]({
    title: title.trim(),
    creator: creator.trim(),
    year,
    rating: finished ? rating : null,
    date: finished ? date : '',
    recommendedBy,
    status,
    cover,
    isbn,
  });
}
