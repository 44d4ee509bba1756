// The flows behind the dialogs: lookup, add and save. They run to their end also when the page
// that started them is gone, so they touch only the shared state and what they are given.
import { reloadJournal } from '../../app/journalLoader.js';
import { askRelay, refusalText, saveEntry, saveLog } from '../../lib/api.js';
import { composeLog, freeLogPath } from '../../lib/entryLogs.js';
import { generateId } from '../../lib/ids.js';
import { generateReaction } from '../../lib/reaction.js';
import { editedEntry, newEntry, withLookup } from './entryForm.js';

// Log paths given to entries in this session. A flow that outlives its page sees the shared
// lists only as they stood when it started, so paths handed out since are remembered here.
const claimedLogPaths = new Set();

function claimLogPath(kind, entry, { list, logs }) {
  const path = freeLogPath(kind.type, entry.title, { entries: list, logs, id: entry.id, taken: claimedLogPaths });
  claimedLogPaths.add(path);
  return path;
}

// Fills creator, year and image from the catalogue; `setForm` and `setBusy` belong to the page.
export async function lookUpMetadata({ kind, form, tmdbKey, addToast, setForm, setBusy }) {
  if (!form.title) {
    addToast('Enter title first', 'error');
    return;
  }
  if (kind.lookup.needsKey && !tmdbKey) {
    addToast('Add TMDB key in Settings', 'error');
    return;
  }
  setBusy(true);
  try {
    const found = await kind.lookup.run(form.title, tmdbKey);
    setForm((current) => withLookup(current, found, kind));
    if (kind.lookup.found(found)) addToast('Metadata fetched', 'success');
    else addToast(`No metadata found for "${form.title}". Check the title.`, 'error');
  } catch (error) {
    addToast(error.message, 'error');
  } finally {
    setBusy(false);
  }
}

// The text of a refused or unsent request, or null when the server took it.
async function refusal(send) {
  try {
    const answer = await send();
    return answer.ok ? null : await refusalText(answer);
  } catch (error) {
    return error.message;
  }
}

// After a refused write the page shows the collection and logs as the server now has them.
async function reloadFromServer({ kind, app }) {
  try {
    await reloadJournal(app, { parts: [kind.journalPart, 'logs'] });
  } catch (error) {
    console.error('Failed to fetch data:', error);
  }
}

const FAILED_ACTION = { add: 'Adding', update: 'Saving' };

// Writes the entry, then its log. Returns which of the two the server took; a refusal is told
// to the user with the server's own words, and the page reloads what the server holds.
async function writeEntryAndLog(flow, entry, log, action) {
  const { kind, app } = flow;
  const entryRefusal = await refusal(() => saveEntry(kind.journalPart, kind.bodyKey, entry, action));
  if (entryRefusal !== null) {
    app.addToast(`${FAILED_ACTION[action]} the ${kind.noun} failed: ${entryRefusal}`, 'error');
    await reloadFromServer(flow);
    return { entryWritten: false, logWritten: false };
  }
  const logRefusal = await refusal(() => saveLog(entry.summary_path, log));
  if (logRefusal !== null) {
    app.addToast(`Saving the ${kind.noun}'s log failed: ${logRefusal}`, 'error');
    await reloadFromServer(flow);
    return { entryWritten: true, logWritten: false };
  }
  app.setLogs((logs) => ({ ...logs, [entry.summary_path]: log }));
  return { entryWritten: true, logWritten: true };
}

// `flow`: { kind, app (the shared state as the flow starts), setList (the shared setter of
// kind's list), latest () => { list, logs } }.
export async function addEntry(flow, form) {
  const { kind, app } = flow;
  const entry = newEntry(form, generateId());
  const reaction = await generateReaction(kind.type, entry, app.books, app.movies, askRelay);
  const log = composeLog(kind.type, entry, reaction);
  entry.summary_path = claimLogPath(kind, entry, flow.latest());
  const outcome = await writeEntryAndLog(flow, entry, log, 'add');
  if (!outcome.entryWritten) claimedLogPaths.delete(entry.summary_path);
  if (outcome.logWritten) {
    flow.setList((list) => [entry, ...list]);
    app.addToast(kind.addedToast, 'success');
  }
  return { ...outcome, entry };
}

export async function updateEntry(flow, selected, form) {
  const { kind, app } = flow;
  const entry = editedEntry(selected, form, kind);
  const reaction = await generateReaction(kind.type, entry, app.books, app.movies, askRelay);
  const log = composeLog(kind.type, entry, reaction);
  const derived = !entry.summary_path;
  if (derived) entry.summary_path = claimLogPath(kind, entry, flow.latest());
  const outcome = await writeEntryAndLog(flow, entry, log, 'update');
  if (derived && !outcome.entryWritten) claimedLogPaths.delete(entry.summary_path);
  if (outcome.logWritten) {
    flow.setList((list) => list.map((item) => (item.id === entry.id ? entry : item)));
    app.addToast(kind.updatedToast, 'success');
  }
  return { ...outcome, entry };
}
