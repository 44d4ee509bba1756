import { useRef, useState } from 'react';
import { useConfirm } from '../../components/useConfirm.js';
import { discardCover } from '../../lib/covers.js';
import { todayLocalISO } from '../../lib/dates.js';
import { parseNotesFromLog } from '../../lib/entryLogs.js';
import { emptyForm, formChanged, formFromEntry, titleProblem } from './entryForm.js';
import { addEntry, lookUpMetadata, updateEntry, writeReaction } from './entryFlows.js';
import { deleteEntry } from './entryRemoval.js';
import { useCollection } from './useCollection.js';

// Asked before a dismissed form loses what was typed into it.
const DISCARD_QUESTION = {
  title: 'Discard your changes?',
  message: 'What you typed in this form will be lost.',
  confirmLabel: 'Discard',
  cancelLabel: 'Keep editing',
  destructive: true,
};

// The add and detail dialogs of a collection page: their state, the shared form, what each is
// busy with (the add dialog's `addBusy`: 'lookup' or 'add', so that only the button clicked
// says it is busy; the detail dialog's `loading`), the operations behind their buttons, and
// the questions a delete or a dismissed changed form asks (`confirmDialog`, for a
// ConfirmDialog).
export function useEntryDialogs(kind, app) {
  const [showAdd, setShowAdd] = useState(false);
  const [selected, setSelected] = useState(null);
  const [edit, setEdit] = useState(false);
  const [loading, setLoading] = useState(false);
  const [addBusy, setAddBusy] = useState(null);
  // Stops the lookup under way when the add dialog is cancelled, so that nothing of it is kept.
  const lookupRun = useRef(null);
  const [form, setForm] = useState(() => emptyForm(kind, todayLocalISO()));
  // The form's values when the add dialog or the edit opened, to tell whether closing loses any.
  const openedForm = useRef(form);
  // The detail dialog's request for a reaction written later: for which entry, whether it
  // runs, and the text of its failure.
  const [reactionWork, setReactionWork] = useState({ id: null, busy: false, error: null });
  const { list, setList } = useCollection(kind);
  const { confirm, dialog: confirmDialog } = useConfirm();
  // The entry of the last add whose log was stored and whose row was refused: the next try
  // writes the same log again (see addEntry).
  const pendingAdd = useRef(null);
  // Whether an add or an update is on its way to the data server.
  const storeUnderway = useRef(false);

  // Where a flow finds the entries and logs as they are when it picks a log path.
  const latest = useRef();
  latest.current = { list, logs: app.logs };
  const flow = () => ({ kind, app, setList, latest: () => latest.current });

  // Covers the add dialog's lookups stored that no entry names yet: a form the user discards
  // takes them back, an added entry keeps only its own.
  const coversStoredHere = useRef(new Set());
  const letGoOfCovers = (kept) => {
    for (const path of coversStoredHere.current) if (path !== kept) discardCover(path);
    coversStoredHere.current.clear();
  };

  const reset = () => {
    letGoOfCovers(null);
    pendingAdd.current = null;
    const empty = emptyForm(kind, todayLocalISO());
    openedForm.current = empty;
    setForm(empty);
  };
  // Runs an add or an update, busy (as `setBusy` says) and known to be under way until it ends.
  const whileStoring = async (work, setBusy) => {
    storeUnderway.current = true;
    setBusy(true);
    try {
      return await work();
    } finally {
      storeUnderway.current = false;
      setBusy(false);
    }
  };
  const stopLookup = () => {
    lookupRun.current?.abort();
    lookupRun.current = null;
    setAddBusy((busy) => (busy === 'lookup' ? null : busy));
  };

  // Escape, the overlay and "×" close a changed form only once the user agrees to lose it; a
  // form being stored loses nothing.
  const isChanged = () => !storeUnderway.current && formChanged(form, openedForm.current);
  const setField = (field, value) => setForm((current) => ({ ...current, [field]: value }));

  const fetchMeta = () => {
    stopLookup();
    const run = new AbortController();
    lookupRun.current = run;
    const setBusy = (busy) => setAddBusy(busy ? 'lookup' : null);
    const onCoverStored = (path) => coversStoredHere.current.add(path);
    return lookUpMetadata({ kind, form, tmdbKey: app.settings.TMDB_API_KEY, addToast: app.addToast, setForm, setBusy, signal: run.signal, onCoverStored });
  };

  // A title that shows nothing is refused before anything is asked or stored.
  const refuseTitle = (title) => {
    const problem = titleProblem(title);
    if (problem) app.addToast(problem, 'error');
    return problem !== null;
  };

  const add = async () => {
    if (refuseTitle(form.title)) return;
    stopLookup();
    const { entryWritten, logWritten, entry } = await whileStoring(
      () => addEntry(flow(), form, pendingAdd.current),
      (busy) => setAddBusy(busy ? 'add' : null),
    );
    if (logWritten && !entryWritten) pendingAdd.current = entry;
    // After a refusal the form stays as typed for another try. Once the entry is stored
    // another add would store it twice, so the form is done with.
    if (!entryWritten) return;
    letGoOfCovers(entry.cover);
    setShowAdd(false);
    reset();
  };

  const open = (entry) => {
    setSelected(entry);
    // A reaction still being asked for goes on; a failure told about another opening is done.
    setReactionWork((work) => (work.busy ? work : { id: null, busy: false, error: null }));
    setForm(formFromEntry(entry, parseNotesFromLog(app.logs[entry.summary_path])));
    setEdit(false);
  };

  const update = async () => {
    if (!selected || refuseTitle(form.title ?? selected.title)) return;
    const { entryWritten, logWritten, entry } = await whileStoring(() => updateEntry(flow(), selected, form), setLoading);
    // The stored entry holds the log path it was given; a log written for a refused row holds
    // it too. A retry must keep that path.
    if (entryWritten) setSelected(entry);
    else if (logWritten) setSelected((current) => ({ ...current, summary_path: entry.summary_path }));
    // After a refusal the form stays as typed; saving again rewrites both, so a retry is safe.
    if (entryWritten) setEdit(false);
  };

  // "Write reaction": asks the AI again for the selected entry and rewrites its log's reaction.
  const askReaction = async () => {
    const entry = selected;
    if (!entry) return;
    setReactionWork({ id: entry.id, busy: true, error: null });
    const result = await writeReaction(flow(), entry);
    const done = { id: entry.id, busy: false, error: result.error ?? null };
    setReactionWork((work) => (work.id === entry.id ? done : work));
    // An entry that had no log path has one now.
    if (result.written && result.entry.summary_path !== entry.summary_path)
      setSelected((current) =>
        current?.id === entry.id ? { ...current, summary_path: result.entry.summary_path } : current,
      );
  };

  // "Delete": asks first, naming the entry; the detail dialog closes once the row is gone.
  const remove = async () => {
    const entry = selected;
    if (!entry) return;
    const confirmed = await confirm({
      title: `Delete this ${kind.noun}?`,
      message: `"${entry.title}" will be removed from your journal. Its log stays on disk, and Undo brings the entry back.`,
      confirmLabel: 'Delete',
      destructive: true,
    });
    if (!confirmed) return;
    setLoading(true);
    const deleted = await deleteEntry(flow(), entry);
    setLoading(false);
    if (deleted) {
      setSelected(null);
      setEdit(false);
    }
  };

  return {
    showAdd,
    selected,
    edit,
    loading,
    addBusy,
    form,
    setField,
    fetchMeta,
    add,
    open,
    update,
    reactionWork: selected && reactionWork.id === selected.id ? reactionWork : { busy: false, error: null },
    askReaction,
    remove,
    confirmDialog,
    openAdd: () => {
      openedForm.current = form;
      setShowAdd(true);
    },
    openNewAdd: () => {
      reset();
      setShowAdd(true);
    },
    closeAdd: () => {
      stopLookup();
      setShowAdd(false);
    },
    dismissAdd: async () => {
      if (isChanged()) {
        if (!(await confirm(DISCARD_QUESTION))) return;
        reset();
      }
      stopLookup();
      setShowAdd(false);
    },
    startEdit: () => {
      openedForm.current = form;
      setEdit(true);
    },
    cancelEdit: () => setEdit(false),
    dismissDetail: async () => {
      if (edit && isChanged() && !(await confirm(DISCARD_QUESTION))) return;
      setSelected(null);
      setEdit(false);
    },
  };
}
