import { useEffect } from 'react';
import { useEntryRequest } from '../../app/entryRequest.js';

// Opens the detail dialog of an entry another page asked for (the calendar's titles), once,
// when the request is for this page's kind; a request for an entry no longer there is dropped.
export function useRequestedEntry(kind, entries, open) {
  const { pending, clear } = useEntryRequest();
  useEffect(() => {
    if (pending?.kind !== kind.type) return;
    const entry = entries.find((candidate) => candidate.id === pending.id);
    if (entry) open(entry);
    clear();
    // `open` is made anew at every drawing; the request alone says when to act.
  }, [pending, kind, entries, clear]);
}
