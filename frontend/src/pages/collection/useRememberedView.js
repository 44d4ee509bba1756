import { useState } from 'react';
import { loadText, saveText, STORAGE } from '../../lib/storage.js';

const VIEW_KEYS = { books: STORAGE.booksView, movies: STORAGE.moviesView };

// Grid or table on `kind`'s page, kept in web storage: a page is created anew whenever it is
// shown, and the choice should outlast that and a restart.
export function useRememberedView(kind) {
  const key = VIEW_KEYS[kind.journalPart];
  const [view, setView] = useState(() => (loadText(key) === 'table' ? 'table' : 'grid'));
  const choose = (next) => {
    saveText(key, next);
    setView(next);
  };
  return [view, choose];
}
