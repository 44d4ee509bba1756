import { useEffect, useRef, useState } from 'react';
import { useApp } from '../../app/AppContext.js';
import { countText } from '../../lib/countText.js';
import { needsReaction } from '../../lib/entryLogs.js';
import { BOOKS, MOVIES } from '../collection/collectionKinds.js';
import { writeReaction } from '../collection/entryFlows.js';

const TABLES = [
  { kind: BOOKS, list: 'books', setList: 'setBooks' },
  { kind: MOVIES, list: 'movies', setList: 'setMovies' },
];

// The entries among `ids` still stored whose log holds no reaction yet, books first.
function awaitingReaction(journal, ids) {
  return TABLES.flatMap((table) => {
    const wanted = new Set(ids[table.kind.type]);
    return journal[table.list]
      .filter((entry) => wanted.has(entry.id) && needsReaction(journal.logs[entry.summary_path]))
      .map((entry) => ({ table, id: entry.id }));
  });
}

// A success toast for each reaction would bury the page under dozens; the batch says once
// what it did. Failures are still told.
function withoutSuccessToasts(app) {
  return { ...app, addToast: (message, type, options) => type !== 'success' && app.addToast(message, type, options) };
}

// Writes the reactions of the last import's entries one at a time, as the detail dialog's
// "Write reaction" writes one. `pending`: how many are still to write; `progress`: { at, total,
// stopping } while it runs; `stop()` ends it once the reaction under way is stored. The first
// failure stops it and stays in `error`. Leaving the page stops it too.
export function useImportReactions(ids) {
  const app = useApp();
  // The shared state as it is now: each reaction sees the one before it stored.
  const shared = useRef();
  shared.current = app;
  const stopped = useRef(false);
  const [progress, setProgress] = useState(null);
  const [error, setError] = useState(null);
  useEffect(
    () => () => {
      stopped.current = true;
    },
    [],
  );

  const pending = awaitingReaction(app, ids);

  const writeOne = ({ table, id }) => {
    const state = shared.current;
    const entry = state[table.list].find((item) => item.id === id);
    if (!entry) return { written: false };
    const flow = {
      kind: table.kind,
      app: withoutSuccessToasts(state),
      setList: state[table.setList],
      latest: () => ({ list: shared.current[table.list], logs: shared.current.logs }),
    };
    return writeReaction(flow, entry);
  };

  const start = async () => {
    const queue = pending;
    stopped.current = false;
    setError(null);
    let written = 0;
    for (let index = 0; index < queue.length && !stopped.current; index += 1) {
      setProgress({ at: index + 1, total: queue.length, stopping: false });
      const result = await writeOne(queue[index]);
      if (result.error) {
        setError(result.error);
        break;
      }
      if (result.written) written += 1;
    }
    setProgress(null);
    const left = queue.length - written;
    app.addToast(`Wrote ${countText(written, 'reaction')}${left > 0 ? `; ${left} still to write` : ''}`, 'success');
  };

  const stop = () => {
    stopped.current = true;
    setProgress((shown) => shown && { ...shown, stopping: true });
  };

  return { pending: pending.length, progress, error, start, stop };
}
