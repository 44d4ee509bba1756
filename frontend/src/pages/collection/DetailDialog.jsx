import { CoverImage } from '../../components/CoverImage.jsx';
import { Modal } from '../../components/Modal.jsx';
import { Rating } from '../../components/Rating.jsx';
import { RatingBadge } from '../../components/RatingBadge.jsx';
import { formatDate } from '../../lib/dates.js';
import { shelfOf } from '../../lib/shelves.js';
import { isPresent } from './entryForm.js';
import { TagList } from '../../components/TagList.jsx';
import { TextField } from '../../components/TextField.jsx';
import { EntryFacts, NotesField } from './EntryFields.jsx';
import { LogSection } from './LogSection.jsx';
import { offersReaction, ReactionLater } from './ReactionLater.jsx';
import { useReactionsUnderway } from './reactionsUnderway.js';

// The reaction asked for when the entry was added, still on its way.
const REACTION_BEING_WRITTEN = (
  <p className="reaction-writing" role="status">
    The reaction is being written...
  </p>
);

function EntryView({ kind, entry, log, dialogs }) {
  const shelf = shelfOf(entry, kind.type);
  const writing = useReactionsUnderway().has(entry.id);
  return (
    <>
      <div className="detail-header">
        <CoverImage cover={entry.cover} className="detail-cover" />
        <div className="detail-creator">{entry[kind.creatorField]}</div>
        <div className="detail-meta">
          {isPresent(entry.year) && <span>📅 {entry.year}</span>}
          {shelf.finished ? <span>✅ {formatDate(entry[kind.dateField])}</span> : <span>🔖 {shelf.label}</span>}
          {entry.recommended_by && <span>💡 {entry.recommended_by}</span>}
        </div>
        <TagList cell={entry.tags} className="detail-tags" />
        {shelf.finished && (
          <div className="detail-rating">
            {kind.ratingInput === 'stars' ? (
              <Rating value={entry.my_rating} />
            ) : (
              <RatingBadge value={entry.my_rating} scale={kind.scale} />
            )}
          </div>
        )}
      </div>
      {writing
        ? REACTION_BEING_WRITTEN
        : offersReaction(entry, log) && <ReactionLater work={dialogs.reactionWork} onWrite={dialogs.askReaction} />}
      {log && <LogSection log={log} />}
    </>
  );
}

function EntryEdit({ kind, dialogs }) {
  const { form, setField } = dialogs;
  return (
    <>
      <TextField label="Title" value={form.title} onChange={(value) => setField('title', value)} />
      <EntryFacts kind={kind} form={form} setField={setField} />
      <NotesField form={form} setField={setField} rows={5} />
    </>
  );
}

// A sample is shown, never edited: it is no entry of the user's.
const SAMPLE_FOOTER = <p className="sample-note">Sample entry: read-only, gone with your first entry</p>;

export function DetailDialog({ kind, dialogs, logs }) {
  const { selected, edit, loading } = dialogs;
  if (!selected) return null;
  const log = selected.summary_path ? logs[selected.summary_path] : '';
  const footer = edit ? (
    <>
      <button className="btn btn-secondary" onClick={dialogs.cancelEdit}>
        Cancel
      </button>
      <button className="btn btn-primary" onClick={dialogs.update} disabled={loading}>
        {loading ? 'Saving...' : 'Save & Refresh'}
      </button>
    </>
  ) : (
    <>
      <button className="btn btn-danger detail-delete" onClick={dialogs.remove} disabled={loading}>
        Delete
      </button>
      <button className="btn btn-primary" onClick={dialogs.startEdit}>
        Edit
      </button>
    </>
  );
  return (
    <Modal
      isOpen
      onClose={dialogs.dismissDetail}
      view={edit ? 'edit' : 'view'}
      title={selected.title}
      footer={selected.sample ? SAMPLE_FOOTER : footer}
      large
    >
      {edit ? (
        <EntryEdit kind={kind} dialogs={dialogs} />
      ) : (
        <EntryView kind={kind} entry={selected} log={log} dialogs={dialogs} />
      )}
    </Modal>
  );
}
