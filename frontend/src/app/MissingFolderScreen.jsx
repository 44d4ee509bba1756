import { useId, useState } from 'react';
import { LogoImage } from '../components/QuilloraIcon.jsx';
import { answeredJson, inspectDataFolder, lookForFolderAgain, switchDataFolder } from '../lib/api.js';

// Shown instead of onboarding when the journal's folder is not there (a drive not plugged in, a
// folder renamed, a sync not arrived yet): it names the folder and offers to look again, open
// the journal in another folder, or start a new journal in this one. Nothing is created until
// the user chooses. `onOpened` loads the journal once a folder is in use again.
export function MissingFolderScreen({ path, onOpened, onStartAnew }) {
  const [note, setNote] = useState(null);
  const [busy, setBusy] = useState(false);
  const [choosing, setChoosing] = useState(false);
  const [otherPath, setOtherPath] = useState('');
  const fieldId = useId();

  // Runs one action at a time; what went wrong stays on the screen.
  const run = (action) => async () => {
    setBusy(true);
    setNote(null);
    try {
      setNote(await action());
    } catch (error) {
      setNote(error.message);
    }
    setBusy(false);
  };
  const lookAgain = run(async () => {
    const found = await answeredJson(await lookForFolderAgain());
    if (found.state !== 'missing') return onOpened();
    return `${path} is still not there.`;
  });
  const openOther = run(async () => {
    const wanted = otherPath.trim();
    const inspected = await answeredJson(await inspectDataFolder(wanted));
    if (!inspected.journal) return `There is no journal in ${inspected.path}.`;
    await answeredJson(await switchDataFolder(wanted, 'open', ''));
    return onOpened();
  });

  return (
    <main className="onboarding">
      <div className="onboarding-container missing-folder" role="alert">
        <LogoImage size={64} alt="Quillora" style={{ opacity: 0.5 }} />
        <h2 className="unreachable-title">The journal folder cannot be found</h2>
        <p className="unreachable-text">
          Your journal is kept in <code className="missing-folder-path">{path}</code>, which is not there now. It may
          be on a drive that is not plugged in, have been renamed, or not be synchronised yet. Nothing has been created
          in its place.
        </p>
        <div className="missing-folder-actions">
          <button className="btn btn-primary" disabled={busy} onClick={lookAgain} autoFocus>
            Look again
          </button>
          <button className="btn btn-secondary" disabled={busy} onClick={() => setChoosing(true)}>
            Choose another folder
          </button>
          <button className="btn btn-secondary" disabled={busy} onClick={onStartAnew}>
            Start a new journal there
          </button>
        </div>
        {choosing && (
          <div className="missing-folder-choice">
            <label htmlFor={fieldId}>Folder of your journal</label>
            <input
              id={fieldId}
              className="form-input onboarding-path"
              placeholder="~/Documents/quillora_data"
              value={otherPath}
              onChange={(event) => setOtherPath(event.target.value)}
              onKeyDown={(event) => event.key === 'Enter' && otherPath.trim() && openOther()}
              autoFocus
            />
            <button className="btn btn-primary" disabled={busy || !otherPath.trim()} onClick={openOther}>
              Open
            </button>
          </div>
        )}
        {note && (
          <p className="error-note onboarding-error missing-folder-note" role="status">
            {note}
          </p>
        )}
      </div>
    </main>
  );
}
