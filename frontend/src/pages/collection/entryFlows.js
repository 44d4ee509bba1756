// The flows behind the dialogs: lookup, add and save, and the reaction written after an add.
// They run to their end also when the page that started them is gone, so they touch only the
// shared state and what they are given.
import { reloadJournal } from '../../app/journalLoader.js';
import { askRelay, refusalText, saveEntry, saveLog } from '../../lib/api.js';
import { discardCover, withKeptCover } from '../../lib/covers.js';
import {
  composeLog,
  freeLogPath,
  needsReaction,
  parseNotesFromLog,
  reactionForLog,
  withReaction,
} from '../../lib/entryLogs.js';
import { generateId } from '../../lib/ids.js';
import { createKeyedOrder } from '../../lib/keyedOrder.js';
import { askForReaction, generateReaction, REACTION_FALLBACK } from '../../lib/reaction.js';
import { relayFailureText } from '../../lib/relayFailure.js';
import { editedEntry, newEntry, withLookup } from './entryForm.js';
import { reactionEnded, reactionStarted } from './reactionsUnderway.js';

// Log paths given to entries in this session. A flow that outlives its page sees the shared
// lists only as they stood when it started, so paths handed out since are remembered here.
const claimedLogPaths = new Set();

function claimLogPath(kind, entry, { list, logs }) {
  const path = freeLogPath(kind.type, entry.title, { entries: list, logs, id: entry.id, taken: claimedLogPaths });
  claimedLogPaths.add(path);
  return path;
}

// Writes to one log wait for the ones before them, so that each reads the log the one before
// left: a reaction that arrives while an edit is being saved lands in the saved log.
const inLogOrder = createKeyedOrder();

// Fills creator, year and cover from the catalogue; `setForm` and `setBusy` belong to the page,
// and `onCoverStored` hears of a cover this lookup stored. Once `signal` is aborted (the dialog
// cancelled) the lookup stops where it is: its requests are abandoned, and nothing it found is
// kept, shown or told; a cover it stored in the meantime is taken back.
export async function lookUpMetadata({ kind, form, tmdbKey, addToast, setForm, setBusy, signal, onCoverStored }) {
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
    const found = await kind.lookup.run(form.title, tmdbKey, (url) => fetch(url, { signal }));
    if (signal.aborted) return;
    let storedNow = null;
    const kept = await withKeptCover(
      found,
      (error) => addToast(`The cover could not be saved: ${error.message}`, 'error'),
      (path) => (storedNow = path),
    );
    if (signal.aborted) {
      if (storedNow) await discardCover(storedNow);
      return;
    }
    if (storedNow) onCoverStored(storedNow);
    setForm((current) => withLookup(current, kept, kind));
    if (kind.lookup.found(found)) addToast('Metadata fetched', 'success');
    else addToast(`No metadata found for "${form.title}". Check the title.`, 'error');
  } catch (error) {
    if (!signal.aborted) addToast(error.message, 'error');
  } finally {
    if (!signal.aborted) setBusy(false);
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

// Writes the log first, then the entry's row, so that no failure, nor a stop between the two,
// can leave a stored entry whose notes exist nowhere: a refused log stores nothing at all, and
// a refused row leaves only a log that no entry names, which holds the notes and reaction (and
// which the next try writes again at the same path). The other order could leave the row
// without its log, the notes gone. Returns which of the two the server took; a refusal is told
// to the user with the server's own words, and the page reloads what the server holds. The
// caller keeps the dialog open with what was typed whenever the row was not taken.
function writeLogAndEntry(flow, entry, log, action) {
  return inLogOrder(entry.summary_path, () => writeLogThenEntry(flow, entry, log, action));
}

async function writeLogThenEntry(flow, entry, log, action) {
  const { kind, app } = flow;
  const logRefusal = await refusal(() => saveLog(entry.summary_path, log));
  if (logRefusal !== null) {
    app.addToast(`Saving the ${kind.noun}'s log failed: ${logRefusal}`, 'error');
    await reloadFromServer(flow);
    return { logWritten: false, entryWritten: false };
  }
  const entryRefusal = await refusal(() => saveEntry(kind.journalPart, kind.bodyKey, entry, action));
  if (entryRefusal !== null) {
    app.addToast(`${FAILED_ACTION[action]} the ${kind.noun} failed: ${entryRefusal}`, 'error');
    await reloadFromServer(flow);
    return { logWritten: true, entryWritten: false };
  }
  app.setLogs((logs) => ({ ...logs, [entry.summary_path]: log }));
  return { logWritten: true, entryWritten: true };
}

// Saves `log` at `path` and, once stored, holds it in the page's logs. Returns the server's
// refusal, or null.
async function saveAndHoldLog(app, path, log) {
  const refused = await refusal(() => saveLog(path, log));
  if (refused === null) app.setLogs((logs) => ({ ...logs, [path]: log }));
  return refused;
}

// Writes `reaction` into the log at `path` as the log is now, every byte before the reaction
// kept (notes edited since the reaction was asked for among them). A log gone, or given a
// reaction meanwhile (an edit's own), is left as it is. Returns the server's refusal, or null.
function storeReaction({ app }, path, reaction) {
  return inLogOrder(path, async () => {
    const current = app.currentLogs()[path];
    if (current === undefined || !needsReaction(current)) return null;
    return saveAndHoldLog(app, path, withReaction(current, reactionForLog(reaction)));
  });
}

// Asks the AI for the reaction of a stored entry, with the notes its log holds now, and writes
// it into the log; the entry shows meanwhile that it is being written. A failure is told with
// its reason and a "Write reaction" button that tries again, the button the entry's detail
// offers later as well (the log keeps the placeholder, which offers it).
async function writeReactionInBackground(flow, entry) {
  const { kind, app } = flow;
  reactionStarted(entry.id);
  try {
    const log = app.currentLogs()[entry.summary_path];
    const notes = log === undefined ? entry.notes : parseNotesFromLog(log);
    const asked = await askForReaction(kind.type, { ...entry, notes }, app.books, app.movies, askRelay);
    const reason =
      asked.error !== undefined
        ? relayFailureText(asked.error)
        : await storeReaction(flow, entry.summary_path, asked.reaction);
    if (reason !== null) {
      const action = { label: 'Write reaction', onClick: () => writeReactionInBackground(flow, entry) };
      app.addToast(`The reaction could not be written: ${reason}`, 'error', { action });
    }
  } finally {
    reactionEnded(entry.id);
  }
}

// `flow`: { kind, app (the shared state as the flow starts), setList (the shared setter of
// kind's list), latest () => { list, logs } }. `previous`: the entry of an earlier try of this
// form whose log was written but whose row was refused; a new try keeps its id and, for the
// same title, its log path, so that it writes that log again rather than leave a second one.
// The entry and its log are stored at once, the log with the placeholder for the reaction,
// which is asked for once the entry is stored and written into the log when it comes.
export async function addEntry(flow, form, previous = null) {
  const { kind, app } = flow;
  const entry = newEntry(form, previous?.id ?? generateId(), kind);
  const log = composeLog(kind.type, entry, REACTION_FALLBACK);
  const again = previous !== null && previous.title === entry.title;
  entry.summary_path = again ? previous.summary_path : claimLogPath(kind, entry, flow.latest());
  const outcome = await writeLogAndEntry(flow, entry, log, 'add');
  // A path stays claimed while a log is written there, also one that no row names yet.
  if (!outcome.logWritten && !again) claimedLogPaths.delete(entry.summary_path);
  if (outcome.entryWritten) {
    flow.setList((list) => [entry, ...list]);
    app.addToast(kind.addedToast, 'success');
    writeReactionInBackground(flow, entry);
  }
  return { ...outcome, entry };
}

export async function updateEntry(flow, selected, form) {
  const { kind, app } = flow;
  const entry = editedEntry(selected, form, kind);
  const reaction = reactionForLog(await generateReaction(kind.type, entry, app.books, app.movies, askRelay));
  const log = composeLog(kind.type, entry, reaction);
  const derived = !entry.summary_path;
  if (derived) entry.summary_path = claimLogPath(kind, entry, flow.latest());
  const outcome = await writeLogAndEntry(flow, entry, log, 'update');
  if (derived && !outcome.logWritten) claimedLogPaths.delete(entry.summary_path);
  if (outcome.entryWritten) {
    flow.setList((list) => list.map((item) => (item.id === entry.id ? entry : item)));
    app.addToast(kind.updatedToast, 'success');
  }
  return { ...outcome, entry };
}

function storedLog(entry, logs) {
  return entry.summary_path && Object.hasOwn(logs, entry.summary_path) ? logs[entry.summary_path] : undefined;
}

// Asks the relay again for an entry whose log has no reaction yet (the placeholder stored when
// the AI could not be asked, or no log at all) and, on an answer, writes the log with the new
// reaction and every byte before it as it was, the notes included; an entry without a log gets
// one from the template, and an entry without a log path its path too (log first, then row).
// Returns { written: true, entry } or { error }: the text shown to the user, which names the
// relay's own reason and where to set the AI up, worded as the conversation words it.
export async function writeReaction(flow, entry) {
  const { kind, app } = flow;
  const known = storedLog(entry, flow.latest().logs);
  const notes = known === undefined ? (entry.notes ?? '') : parseNotesFromLog(known);
  const asked = await askForReaction(kind.type, { ...entry, notes }, app.books, app.movies, askRelay);
  if (asked.error !== undefined) {
    // Shown in the detail dialog beside its button; a toast as well would cover the dialog's own.
    return { error: `Could not write the reaction. ${relayFailureText(asked.error)}` };
  }
  const reaction = reactionForLog(asked.reaction);
  if (entry.summary_path) {
    // The log as it is now: one saved from the edit form while the AI was asked keeps its notes.
    const logRefusal = await inLogOrder(entry.summary_path, async () => {
      const current = storedLog(entry, app.currentLogs());
      const log =
        current === undefined ? composeLog(kind.type, { ...entry, notes }, reaction) : withReaction(current, reaction);
      return saveAndHoldLog(app, entry.summary_path, log);
    });
    if (logRefusal !== null) {
      const error = `Saving the reaction failed: ${logRefusal}`;
      app.addToast(error, 'error');
      await reloadFromServer(flow);
      return { error };
    }
    app.addToast('Reaction written', 'success');
    return { written: true, entry };
  }
  const withPath = { ...entry, summary_path: claimLogPath(kind, entry, flow.latest()) };
  const log = composeLog(kind.type, { ...withPath, notes }, reaction);
  const outcome = await writeLogAndEntry(flow, withPath, log, 'update');
  if (!outcome.logWritten) {
    claimedLogPaths.delete(withPath.summary_path);
    return { error: `Saving the reaction failed: the ${kind.noun}'s log was refused` };
  }
  if (!outcome.entryWritten) return { error: `Saving the reaction failed: the ${kind.noun} was refused` };
  flow.setList((list) => list.map((item) => (item.id === withPath.id ? withPath : item)));
  app.addToast('Reaction written', 'success');
  return { written: true, entry: withPath };
}
