import { Modal } from '../../components/Modal.jsx';
import { TextField } from '../../components/TextField.jsx';
import { CreatorAndYear, NotesField, RatingField } from './EntryFields.jsx';

function AddButtonText({ kind, loading }) {
  if (!loading) return kind.addButton;
  if (!kind.busyAddSpinner) return 'Adding...';
  return (
    <>
      <span className="spinner" /> Adding...
    </>
  );
}

export function AddDialog({ kind, dialogs }) {
  const { form, setField, loading } = dialogs;
  const footer = (
    <>
      <button className="btn btn-secondary" onClick={dialogs.closeAdd}>
        Cancel
      </button>
      <button className="btn btn-primary" onClick={dialogs.add} disabled={loading}>
        <AddButtonText kind={kind} loading={loading} />
      </button>
    </>
  );
  return (
    <Modal isOpen={dialogs.showAdd} onClose={dialogs.closeAdd} title={kind.addTitle} footer={footer}>
      <TextField
        label="Title"
        value={form.title}
        placeholder={kind.titlePlaceholder}
        onChange={(value) => setField('title', value)}
      />
      <button className="btn btn-secondary lookup-button" onClick={dialogs.fetchMeta} disabled={loading}>
        {loading ? 'Fetching...' : kind.lookupButton}
      </button>
      <CreatorAndYear kind={kind} form={form} setField={setField} />
      <RatingField kind={kind} form={form} setField={setField} />
      <div className="form-row">
        <TextField
          label={kind.dateLabel}
          type="date"
          value={form[kind.dateField]}
          onChange={(value) => setField(kind.dateField, value)}
        />
        <TextField
          label="Recommended By"
          value={form.recommended_by}
          onChange={(value) => setField('recommended_by', value)}
        />
      </div>
      <NotesField form={form} setField={setField} />
    </Modal>
  );
}
