import { useMemo } from 'react';
import { useApp } from '../../app/AppContext.js';
import { shownJournal } from '../../lib/journal.js';

// The shared list of `kind`'s entries as stored (`list`) and its setter, and what the page
// draws in their place: the stored list or the samples (`shown`, with `shownLogs` and
// `samples` telling which).
export function useCollection(kind) {
  const { books, setBooks, movies, setMovies, logs, samplesAllowed } = useApp();
  const shown = useMemo(
    () => shownJournal({ books, movies, logs }, { samplesAllowed }),
    [books, movies, logs, samplesAllowed],
  );
  const stored = kind.type === 'book' ? { list: books, setList: setBooks } : { list: movies, setList: setMovies };
  return { ...stored, shown: shown[kind.journalPart], shownLogs: shown.logs, samples: shown.samples };
}
