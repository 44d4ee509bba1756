import { CoverImage } from '../../components/CoverImage.jsx';
import { Modal } from '../../components/Modal.jsx';
import { TextField } from '../../components/TextField.jsx';
import { EntryFacts, NotesField } from './EntryFields.jsx';

function AddButtonText({ kind, adding }) {
  if (!adding) return kind.addButton;
  if (!kind.busyAddSpinner) return 'Adding...';
  return (
    <>
      <span className="spinner" /> Adding...
    </>
  );
}

export function AddDialog({ kind, dialogs }) {
  const { form, setField, addBusy } = dialogs;
  const busy = addBusy !== null;
  const footer = (
    <>
      <button className="btn btn-secondary" onClick={dialogs.closeAdd}>
        Cancel
      </button>
      <button className="btn btn-primary" onClick={dialogs.add} disabled={busy}>
        <AddButtonText kind={kind} adding={addBusy === 'add'} />
      </button>
    </>
  );
  return (
    <Modal isOpen={dialogs.showAdd} onClose={dialogs.dismissAdd} title={kind.addTitle} footer={footer}>
      <TextField
        label="Title"
        value={form.title}
        placeholder={kind.titlePlaceholder}
        onChange={(value) => setField('title', value)}
      />
      <div className="lookup-row">
        <button className="btn btn-secondary lookup-button" onClick={dialogs.fetchMeta} disabled={busy}>
          {addBusy === 'lookup' ? 'Fetching...' : kind.lookupButton}
        </button>
        <CoverImage cover={form.cover} className="form-cover" />
      </div>
      <EntryFacts kind={kind} form={form} setField={setField} />
      <NotesField form={form} setField={setField} />
    </Modal>
  );
}
