import { useApp } from '../../app/AppContext.js';

// The shared list of `kind`'s entries and its setter.
export function useCollection(kind) {
  const { books, setBooks, movies, setMovies } = useApp();
  return kind.type === 'book' ? { list: books, setList: setBooks } : { list: movies, setList: setMovies };
}
