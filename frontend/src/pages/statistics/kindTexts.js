// What the Statistics page says and draws differently for books and movies.
export const KIND_TEXTS = {
  book: {
    heading: 'Books',
    noun: 'book',
    countLabel: 'books read',
    creatorsHeading: 'Most-read authors',
    colour: 'var(--wine)',
  },
  movie: {
    heading: 'Movies',
    noun: 'movie',
    countLabel: 'movies watched',
    creatorsHeading: 'Most-watched directors',
    colour: 'var(--ocean)',
  },
};
