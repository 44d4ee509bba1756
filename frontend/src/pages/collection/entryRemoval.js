// Deleting an entry and taking the delete back. The store removes every row with the entry's
// id, whatever else changed in them on disk, and answers with the rows it removed, cell for
// cell; Undo adds exactly those rows again. The entry's log is never touched, so an undone
// entry finds its notes and reaction where they were.
import { refusalText, saveEntry } from '../../lib/api.js';

// The rows a delete answer names; an answer without them stands for the entry as shown.
async function removedRows(answer, entry) {
  try {
    const body = await answer.json();
    if (Array.isArray(body?.removed)) return body.removed;
  } catch {
    // The delete was done; only the answer's details are missing.
  }
  return [entry];
}

async function sendRows(kind, rows, action) {
  for (const row of rows) {
    const answer = await saveEntry(kind.journalPart, kind.bodyKey, row, action);
    if (!answer.ok) throw new Error(await refusalText(answer));
  }
}

async function restore({ kind, app, setList }, entry, rows) {
  try {
    await sendRows(kind, rows, 'restore');
  } catch (error) {
    app.addToast(`Restoring "${entry.title}" failed: ${error.message}`, 'error');
    return;
  }
  // Added rows go first in the table, so they go first in the list too.
  setList((list) => [entry, ...list.filter((item) => item.id !== entry.id)]);
  app.addToast(`"${entry.title}" restored`, 'success');
}

// `flow`: { kind, app, setList } as in entryFlows. Returns whether the entry was deleted; on a
// refusal the entry stays shown and the toast says why.
export async function deleteEntry(flow, entry) {
  const { kind, app, setList } = flow;
  let answer;
  try {
    answer = await saveEntry(kind.journalPart, kind.bodyKey, { id: entry.id }, 'delete');
  } catch (error) {
    answer = { ok: false, error };
  }
  if (!answer.ok) {
    const reason = answer.error ? answer.error.message : await refusalText(answer);
    app.addToast(`Deleting the ${kind.noun} failed: ${reason}`, 'error');
    return false;
  }
  const rows = await removedRows(answer, entry);
  setList((list) => list.filter((item) => item.id !== entry.id));
  app.addToast(`"${entry.title}" deleted`, 'success', {
    action: { label: 'Undo', onClick: () => restore(flow, entry, rows) },
  });
  return true;
}
