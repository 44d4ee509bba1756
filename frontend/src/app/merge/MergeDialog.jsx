import { useId } from 'react';
import { Modal } from '../../components/Modal.jsx';
import { unreadableCopies } from '../../lib/conflictCopies.js';
import { useApp } from '../AppContext.js';
import { LogCopyReview } from './LogCopyReview.jsx';
import { TableCopyReview } from './TableCopyReview.jsx';
import { useMerge } from './useMerge.js';

function UnreadableCopies({ copies }) {
  if (copies.length === 0) return null;
  return (
    <section className="merge-section">
      <h3 className="merge-section-title">Copies that can't be merged</h3>
      <ul className="merge-unreadable">
        {copies.map((copy) => (
          <li key={copy.file}>
            <code>{copy.file}</code>: {copy.error}
          </li>
        ))}
      </ul>
      <p className="merge-note">They are left out of the merge and stay where they are.</p>
    </section>
  );
}

// "Merge" waits while a merge is stored, and while no copy can be merged.
function MergeButtons({ onCancel, onMerge, busy, ready }) {
  return (
    <>
      <button className="btn btn-secondary" onClick={onCancel}>
        Cancel
      </button>
      <button className="btn btn-primary" onClick={onMerge} disabled={busy || !ready}>
        {busy ? 'Merging...' : 'Merge'}
      </button>
    </>
  );
}

// Every conflict copy waiting: each table copy's entries changed on both sides to choose from,
// each log's two versions, and the copies the data server could not read. "Merge" stores what
// was chosen; Cancel, Escape, the overlay and "×" leave everything as it is. The copies are read
// once it opens: the first choice takes the cursor when they are there.
export function MergeDialog({ onClose }) {
  const app = useApp();
  const { contents, plan, choices, pickRow, chooseLog, merge, busy, failure } = useMerge(app, onClose);
  const descriptionId = useId();
  return (
    <Modal
      isOpen
      large
      onClose={onClose}
      title="Merge the changes from another computer"
      describedBy={descriptionId}
      view={contents.reading ? 'reading' : 'read'}
      footer={<MergeButtons onCancel={onClose} onMerge={merge} busy={busy} ready={plan.files.length > 0} />}
    >
      <div className="merge-review">
        <p id={descriptionId} className="merge-intro">
          This computer and another changed the same files before they were synchronised. Everything only one of
          them has is kept; choose what to keep where both changed something.
        </p>
        {contents.reading && <p className="merge-note">Reading the copies...</p>}
        {contents.failure && (
          <p className="merge-failure" role="alert">
            The copies could not be read: {contents.failure}
          </p>
        )}
        {plan.tables.flatMap((table) =>
          table.plans.map(({ file, plan: rows }, index) => (
            <TableCopyReview
              key={file}
              part={table.part}
              copy={table.copies[index]}
              plan={rows}
              picks={choices.rows[file] ?? {}}
              onPick={(id, side) => pickRow(file, id, side)}
            />
          )),
        )}
        {plan.logCopies.map((copy) => (
          <LogCopyReview
            key={copy.file}
            copy={copy}
            choice={choices.logs[copy.file]}
            onChoose={(choice) => chooseLog(copy.file, choice)}
          />
        ))}
        <UnreadableCopies copies={unreadableCopies(contents.copies)} />
        {failure && (
          <p className="merge-failure" role="alert">
            {failure}
          </p>
        )}
      </div>
    </Modal>
  );
}
