import { useId } from 'react';
import { Modal } from '../../components/Modal.jsx';
import { folderContents, openChoiceLabel } from '../../lib/folderReport.js';

// What the current and the new data folder hold, and what to do with the journal: move or copy
// it there (only into a folder without a journal), open the one there or start an empty one.
// `choice`: useDataSettings' folderChoice.
export function FolderChoiceDialog({ choice, onChoose, onCancel }) {
  const descriptionId = useId();
  if (!choice) return null;
  const { current, target } = choice;
  return (
    <Modal
      isOpen
      onClose={onCancel}
      title="Change the data folder"
      describedBy={descriptionId}
      footer={
        <>
          <button className="btn btn-secondary" onClick={onCancel}>
            Cancel
          </button>
          {!target.journal && (
            <>
              <button className="btn btn-primary" onClick={() => onChoose('move')}>
                Move journal there
              </button>
              <button className="btn btn-secondary" onClick={() => onChoose('copy')}>
                Copy journal there
              </button>
            </>
          )}
          <button className={target.journal ? 'btn btn-primary' : 'btn btn-secondary'} onClick={() => onChoose('open')}>
            {openChoiceLabel(target)}
          </button>
        </>
      }
    >
      <div id={descriptionId} className="folder-choice">
        {current && (
          <p>
            The current folder <code className="folder-path">{current.path}</code> {folderContents(current)}.
          </p>
        )}
        <p>
          The new folder <code className="folder-path">{target.path}</code> {folderContents(target)}.
        </p>
        {target.journal && (
          <p>It already holds a journal, so yours can't be moved or copied there; you can open the one it holds.</p>
        )}
      </div>
    </Modal>
  );
}
