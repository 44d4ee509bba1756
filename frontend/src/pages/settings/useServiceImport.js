import { useState } from 'react';
import { useApp } from '../../app/AppContext.js';
import { reloadJournal, showJournal } from '../../app/journalLoader.js';
import { useConfirm } from '../../components/useConfirm.js';
import { answeredJson, requestJournal } from '../../lib/api.js';
import { importedSummary, replaceQuestion } from '../../lib/importReport.js';
import { IMPORT_LIMIT_BYTES } from '../../lib/imports/importLimit.js';
import { planImport } from '../../lib/imports/planImport.js';
import { readImportFile } from '../../lib/imports/readImportFile.js';
import { JOURNAL_PARTS } from '../../lib/journal.js';
import { withNumericRatings } from '../../lib/ratings.js';
import { snapshotTime } from '../../lib/snapshotNames.js';
import { ImportStepError, storeImport } from './storeImport.js';

// The journal as the data server stores it now, cell for cell: an import compares with it and
// keeps its rows as they are.
async function storedJournal() {
  try {
    const answers = await requestJournal(JOURNAL_PARTS);
    const [books, movies, logs] = await Promise.all(JOURNAL_PARTS.map((part) => answeredJson(answers[part])));
    return { books, movies, logs };
  } catch (error) {
    throw new Error(`Your journal could not be read from the data server: ${error.message}`);
  }
}

// The shared lists, which the page replaces (never changes in place) whenever it writes to the
// journal.
const sharedLists = ({ books, movies, logs }) => [books, movies, logs];

// Lets the spinner's text be drawn before a long step that holds the thread.
const nextPaint = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

function failureText(error) {
  const undo = error instanceof ImportStepError && error.snapshot;
  return undo
    ? `Import failed: ${error.message}. Restore snapshot ${snapshotTime(error.snapshot)} to undo what was stored.`
    : `Import failed: ${error.message}`;
}

// The journal the page showed with what the import then stored, as a reload would read it back
// (ratings numeric, logs with LF line ends) without reading thousands of rows again.
function journalAfter(plan, { logs }) {
  const storedLogs = plan.logs.map(({ path, content }) => [path, content.replace(/\r\n?/g, '\n')]);
  return {
    ...(plan.books && { books: withNumericRatings(plan.books) }),
    ...(plan.movies && { movies: withNumericRatings(plan.movies) }),
    logs: { ...logs, ...Object.fromEntries(storedLogs) },
  };
}

// After a failed import the page shows what the server holds, which may be part of it.
async function showStoredJournal(app) {
  try {
    await reloadJournal(app);
  } catch (error) {
    console.error('Failed to fetch data:', error);
  }
}

// The import from another service: a chosen file is read and compared with the journal into a
// preview; `store('append' | 'replace')` then stores it (Replace after the user confirms what
// it removes) and shows the journal as the server then holds it. `onStored({ addedIds,
// snapshot })` hears of each import stored.
export function useServiceImport({ onStored }) {
  const app = useApp();
  const [progress, setProgress] = useState(null);
  const [preview, setPreview] = useState(null);
  const [readError, setReadError] = useState(null);
  const { confirm, dialog: confirmDialog } = useConfirm();

  // While the shared lists are those the preview was planned beside, the page has written
  // nothing since, and the preview's plan still fits the stored journal.
  const planStillFits = () => sharedLists(app).every((list, index) => list === preview.basis[index]);

  const readFile = async (file) => {
    setProgress(`Reading ${file.name}...`);
    // One byte past the limit is enough for the reader to refuse a file too large to import.
    const bytes = new Uint8Array(await file.slice(0, IMPORT_LIMIT_BYTES + 1).arrayBuffer());
    // The journal is asked for while the file is read; a file refused leaves its answer unused.
    const basis = sharedLists(app);
    const storedRequest = storedJournal();
    storedRequest.catch(() => {});
    await nextPaint();
    const parsed = await readImportFile({ name: file.name, bytes });
    const stored = await storedRequest;
    return { fileName: file.name, parsed, basis, plan: planImport({ parsed, stored, mode: 'append' }) };
  };

  // Called with the file chosen or dropped (none when the choice was cancelled).
  const chooseFile = async (file) => {
    if (!file) return;
    if (progress !== null) {
      app.addToast(`${file.name} was not read: another import is under way`, 'error');
      return;
    }
    setPreview(null);
    setReadError(null);
    try {
      setPreview(await readFile(file));
    } catch (error) {
      setReadError(error.message);
    } finally {
      setProgress(null);
    }
  };

  const planFor = async (mode) => {
    if (mode === 'append' && planStillFits()) return preview.plan;
    const plan = planImport({ parsed: preview.parsed, stored: await storedJournal(), mode });
    if (mode !== 'replace') return plan;
    const question = replaceQuestion(plan, preview.parsed.kinds);
    return question === null || (await confirm(question)) ? plan : null;
  };

  const store = async (mode) => {
    const { parsed } = preview;
    try {
      setProgress('Comparing with your journal...');
      const plan = await planFor(mode);
      if (plan === null) return;
      const snapshot = await storeImport(plan, setProgress);
      setPreview(null);
      onStored({ addedIds: plan.addedIds, snapshot });
      // A plan made beside the journal the page shows only adds to it; one planned again
      // from the server's journal is shown as the server now holds it.
      if (plan === preview.plan) showJournal(journalAfter(plan, app), app);
      else {
        setProgress('Loading your journal...');
        await showStoredJournal(app);
      }
      app.addToast(importedSummary(plan, parsed.kinds, mode, snapshot), 'success');
    } catch (error) {
      app.addToast(failureText(error), 'error');
      if (error instanceof ImportStepError && error.snapshot) await showStoredJournal(app);
    } finally {
      setProgress(null);
    }
  };

  const cancel = () => {
    setPreview(null);
    setReadError(null);
  };

  return { progress, preview, readError, confirmDialog, chooseFile, store, cancel };
}
