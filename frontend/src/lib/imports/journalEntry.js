// An imported entry with the journal's members, in the tables' order, and the journal's shelf
// rule: an entry that is not on the finished shelf has no rating and no date. `tags` is a list.
import { shelfOf } from '../shelves.js';
import { encodeTags } from '../tags.js';

// One literal per kind rather than computed member names (the members are those of
// entryFields.js's tables, in their order, then its optional ones; a unit test holds them equal): an import builds thousands of entries,
// and V8 builds a literal of fixed shape many times faster, all sharing one shape.
const BUILDERS = {
  book: ({ title, creator, year, rating, date, recommendedBy, status, cover, isbn, tags }) => ({
    title,
    author: creator,
    year,
    my_rating: rating,
    date_finished: date,
    recommended_by: recommendedBy,
    status,
    cover,
    isbn,
    tags,
  }),
  movie: ({ title, creator, year, rating, date, recommendedBy, status, cover, tags }) => ({
    title,
    director: creator,
    year,
    my_rating: rating,
    date_watched: date,
    recommended_by: recommendedBy,
    status,
    cover,
    tags,
  }),
};

export function journalEntry(
  type,
  { title, creator = '', year = null, rating = null, date = '', recommendedBy = '', status = '', cover = '', isbn = '', tags = [] },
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
    tags: encodeTags(tags),
  });
}
