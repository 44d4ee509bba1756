import { createContext, useCallback, useContext, useMemo, useState } from 'react';

// The page that shows each kind of entry, by its id in navigation.js.
const PAGE_OF_TYPE = { book: 'books', movie: 'movies' };

// A request from one page to open an entry's detail dialog on its Books or Movies page:
// `pending` ({ kind, id } or null), `openEntry({ kind, id })` and `clear()`.
export const EntryRequestContext = createContext(null);

export function useEntryRequest() {
  return useContext(EntryRequestContext);
}

// The frame's side: `openEntry` shows the entry's page, which finds the pending request there.
export function useEntryRequestState(setPage) {
  const [pending, setPending] = useState(null);
  const openEntry = useCallback(
    ({ kind, id }) => {
      setPending({ kind, id });
      setPage(PAGE_OF_TYPE[kind]);
    },
    [setPage],
  );
  const clear = useCallback(() => setPending(null), []);
  return useMemo(() => ({ pending, openEntry, clear }), [pending, openEntry, clear]);
}
