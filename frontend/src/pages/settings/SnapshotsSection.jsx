import { ConfirmDialog } from '../../components/ConfirmDialog.jsx';
import { countText } from '../../lib/countText.js';
import { snapshotTime } from '../../lib/snapshotNames.js';
import { SettingsSection } from './SettingsSection.jsx';

const DESCRIPTION =
  'Your journal as it was before each import and restore. Restoring one keeps the journal as it is now in a new ' +
  'snapshot.';

function SnapshotRow({ snapshot, restoring, onRestore }) {
  const time = snapshotTime(snapshot.name);
  return (
    <li className="snapshot-row">
      <div className="snapshot-text">
        <span className="snapshot-time">{time}</span>
        <span className="snapshot-counts">
          {countText(snapshot.books, 'book')} · {countText(snapshot.movies, 'movie')} · {countText(snapshot.logs, 'log')}
        </span>
      </div>
      <button
        className="btn btn-secondary"
        aria-label={`Restore snapshot ${time}`}
        disabled={restoring !== null}
        onClick={() => onRestore(snapshot)}
      >
        {restoring === snapshot.name ? 'Restoring...' : 'Restore'}
      </button>
    </li>
  );
}

// The snapshots taken before each import and restore, each with Restore. `snapshots` is
// useSnapshots' answer, which the page shares with the import.
export function SnapshotsSection({ snapshots }) {
  const { snapshots: list, loadError, restoring, confirmDialog, restore } = snapshots;
  return (
    <SettingsSection
      title="🕰️ Snapshots"
      desc={DESCRIPTION}
    >
      {loadError && <p className="error-note">{loadError}</p>}
      {list?.length === 0 && <p className="snapshot-none">No snapshots yet: one is taken before every import.</p>}
      {list?.length > 0 && (
        <ul className="snapshot-list" aria-label="Snapshots">
          {list.map((snapshot) => (
            <SnapshotRow key={snapshot.name} snapshot={snapshot} restoring={restoring} onRestore={restore} />
          ))}
        </ul>
      )}
      <ConfirmDialog {...confirmDialog} />
    </SettingsSection>
  );
}
