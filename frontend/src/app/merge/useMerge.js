import { useMemo, useState } from 'react';
import { mergePlan } from '../../lib/mergePlan.js';
import { mergedText } from '../../lib/mergeReport.js';
import { reloadJournal } from '../journalLoader.js';
import { storeMerge } from './storeMerge.js';
import { useConflictContents } from './useConflictContents.js';

// Reads the journal and the copies as stored after a merge, also after one that failed half way.
async function showStored(app) {
  for (const result of await Promise.allSettled([reloadJournal(app), app.reloadConflicts()])) {
    if (result.status === 'rejected') console.error('Failed to read the journal after a merge:', result.reason);
  }
}

// The merge dialog's state: the user's choices (a row's side by copy and id, a log's choice by
// copy), the copies' contents (`contents`, see useConflictContents), the plan they make of the
// journal as the page holds it now (so a change that arrives meanwhile is merged too), and `merge`, which stores the plan, shows the journal as stored and
// says what was merged, or keeps the dialog open with the step that failed (`failure`).
export function useMerge(app, onMerged) {
  const [choices, setChoices] = useState({ rows: {}, logs: {} });
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState(null);
  const { books, movies, logs, conflicts } = app;
  const contents = useConflictContents(conflicts);
  const plan = useMemo(
    () => mergePlan({ books, movies, logs }, contents.copies, choices),
    [books, movies, logs, contents.copies, choices],
  );

  const pickRow = (file, id, side) =>
    setChoices((current) => ({ ...current, rows: { ...current.rows, [file]: { ...current.rows[file], [id]: side } } }));
  const chooseLog = (file, choice) =>
    setChoices((current) => ({ ...current, logs: { ...current.logs, [file]: choice } }));

  const merge = async () => {
    setBusy(true);
    setFailure(null);
    let failed = null;
    try {
      await storeMerge(plan);
    } catch (error) {
      failed = error.message;
    }
    await showStored(app);
    setBusy(false);
    if (failed) {
      setFailure(failed);
      return;
    }
    app.addToast(mergedText(plan), 'success');
    onMerged();
  };

  return { contents, plan, choices, pickRow, chooseLog, merge, busy, failure };
}
