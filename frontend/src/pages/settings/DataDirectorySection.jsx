import { useEffect, useState } from 'react';
import { useApp } from '../../app/AppContext.js';
import { SettingsSection } from './SettingsSection.jsx';
import { TextField } from '../../components/TextField.jsx';
import { FolderChoiceDialog } from './FolderChoiceDialog.jsx';
import { useDataSettings } from './useDataSettings.js';

// The user's name and the data folder. A new folder first shows what both folders hold and
// asks whether the journal moves, is copied, or the new folder's journal is opened.
export function DataDirectorySection() {
  const { userName, dataPath } = useApp();
  const [editName, setEditName] = useState(userName);
  const [editPath, setEditPath] = useState(dataPath);
  const { saving, saveDataSettings, folderChoice, switchFolder, cancelFolderChoice } = useDataSettings();
  useEffect(() => setEditName(userName), [userName]);
  useEffect(() => setEditPath(dataPath), [dataPath]);

  const unchanged = editName === userName && editPath === dataPath;
  return (
    <SettingsSection title="📁 Data Directory" desc="Where your books, movies, and notes are stored.">
      <TextField label="Your Name" value={editName} onChange={setEditName} placeholder="Name or nickname" />
      <TextField
        label="Data Path"
        className="settings-path"
        value={editPath}
        onChange={setEditPath}
        placeholder="~/Documents/quillora_data"
      />
      <button
        className="btn btn-primary"
        disabled={saving || unchanged}
        onClick={() => saveDataSettings(editName, editPath)}
      >
        {saving ? 'Saving...' : 'Save Changes'}
      </button>
      <FolderChoiceDialog choice={folderChoice} onChoose={switchFolder} onCancel={cancelFolderChoice} />
    </SettingsSection>
  );
}
