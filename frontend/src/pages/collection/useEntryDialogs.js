import { useRef, useState } from 'react';
import { todayLocalISO } from '../../lib/dates.js';
import { parseNotesFromLog } from '../../lib/entryLogs.js';
import { emptyForm, formFromEntry } from './entryForm.js';
import { addEntry, lookUpMetadata, updateEntry } from './entryFlows.js';
import { useCollection } from './useCollection.js';

// The add and detail dialogs of a collection page: their state, the shared form, the one busy
// flag, and the operations behind their buttons.
export function useEntryDialogs(kind, app) {
  const [showAdd, setShowAdd] = useState(false);
  const [selected, setSelected] = useState(null);
  const [edit, setEdit] = useState(false);
  const [loading, setLoading] = useState(false);
  const [form, setForm] = useState(() => emptyForm(kind, todayLocalISO()));
  const { list, setList } = useCollection(kind);

  // Where a flow finds the entries and logs as they are when it picks a log path.
  const latest = useRef();
  latest.current = { list, logs: app.logs };
  const flow = () => ({ kind, app, setList, latest: () => latest.current });

  const reset = () => setForm(emptyForm(kind, todayLocalISO()));
  const setField = (field, value) => setForm((current) => ({ ...current, [field]: value }));

  const fetchMeta = () =>
    lookUpMetadata({ kind, form, tmdbKey: app.tmdbKey, addToast: app.addToast, setForm, setBusy: setLoading });

  const add = async () => {
    if (!form.title) {
      app.addToast('Enter a title', 'error');
      return;
    }
    setLoading(true);
    const { entryWritten } = await addEntry(flow(), form);
    setLoading(false);
    // Once the entry is stored another add would store it twice, so the form is done with.
    if (!entryWritten) return;
    setShowAdd(false);
    reset();
  };

  const open = (entry) => {
    setSelected(entry);
    setForm(formFromEntry(entry, parseNotesFromLog(app.logs[entry.summary_path])));
    setEdit(false);
  };

  const update = async () => {
    if (!selected) return;
    setLoading(true);
    const { entryWritten, logWritten, entry } = await updateEntry(flow(), selected, form);
    setLoading(false);
    // The stored entry holds the log path it was given, which a retry must keep.
    if (entryWritten) setSelected(entry);
    // After a refusal the form stays as typed; saving again rewrites both, so a retry is safe.
    if (logWritten) setEdit(false);
  };

  return {
    showAdd,
    selected,
    edit,
    loading,
    form,
    setField,
    fetchMeta,
    add,
    open,
    update,
    openAdd: () => setShowAdd(true),
    openNewAdd: () => {
      reset();
      setShowAdd(true);
    },
    closeAdd: () => setShowAdd(false),
    startEdit: () => setEdit(true),
    cancelEdit: () => setEdit(false),
    closeDetail: () => {
      setSelected(null);
      setEdit(false);
    },
  };
}
