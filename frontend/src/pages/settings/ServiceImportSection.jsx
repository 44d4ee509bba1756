import { useEffect, useRef } from 'react';
import { ConfirmDialog } from '../../components/ConfirmDialog.jsx';
import { FileDropBox } from './FileDropBox.jsx';
import { ImportPreview } from './ImportPreview.jsx';
import { ImportReactions } from './ImportReactions.jsx';
import { SettingsSection } from './SettingsSection.jsx';
import { useImportedIds } from './useImportedIds.js';
import { useServiceImport } from './useServiceImport.js';

const ACCEPTED = '.csv,.zip,.json';
const DESCRIPTION =
  'Bring in your history from Goodreads, StoryGraph, Letterboxd or IMDb, or a Quillora backup. ' +
  'You see what changes before anything is stored.';

// The history kept in another service (Goodreads, StoryGraph, Letterboxd, IMDb) or a Quillora
// backup: the file, its preview, Append, Replace or Cancel, the progress while it is stored,
// and then the reactions of the entries it added. `onStored(snapshot)` hears of each import.
export function ServiceImportSection({ onStored }) {
  const imported = useImportedIds();
  const { progress, preview, readError, confirmDialog, chooseFile, store, cancel } = useServiceImport({
    onStored: ({ addedIds, snapshot }) => {
      imported.keep(addedIds);
      onStored(snapshot);
    },
  });
  const busy = progress !== null;
  // Once the preview closes (Cancel, or its import stored) under the keyboard's focus, the focus
  // goes back to the file box rather than to the page's start.
  const fileBox = useRef(null);
  const previewOpen = useRef(false);
  useEffect(() => {
    const closed = previewOpen.current && !preview;
    previewOpen.current = Boolean(preview);
    if (closed && document.activeElement === document.body) fileBox.current.querySelector('button').focus();
  }, [preview]);
  return (
    <SettingsSection title="📦 Import from another service" desc={DESCRIPTION}>
      <div ref={fileBox}>
        <FileDropBox accept={ACCEPTED} text="Choose or drop an export (.csv, .zip or .json)" onFile={chooseFile} />
      </div>
      {readError && (
        <p className="error-note import-error" role="alert">
          {readError}
        </p>
      )}
      {preview && (
        <>
          <ImportPreview preview={preview} />
          <div className="import-actions">
            <button className="btn btn-primary" disabled={busy} onClick={() => store('append')}>
              Append
            </button>
            <button className="btn btn-secondary" disabled={busy} onClick={() => store('replace')}>
              Replace
            </button>
            <button className="btn btn-secondary" disabled={busy} onClick={cancel}>
              Cancel
            </button>
          </div>
        </>
      )}
      {busy && (
        <div className="loading import-progress" role="status">
          <span className="spinner" aria-hidden="true" />
          {progress}
        </div>
      )}
      <ImportReactions ids={imported.ids} />
      <ConfirmDialog {...confirmDialog} />
    </SettingsSection>
  );
}
