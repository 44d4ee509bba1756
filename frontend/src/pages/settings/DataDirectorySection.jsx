import { useEffect, useState } from 'react';
import { useApp } from '../../app/AppContext.js';
import { SettingsSection } from './SettingsSection.jsx';
import { TextField } from '../../components/TextField.jsx';
import { useDataSettings } from './useDataSettings.js';

// The user's name and the data folder, changed together through setup.
export function DataDirectorySection() {
  const { userName, dataPath } = useApp();
  const [editName, setEditName] = useState(userName);
  const [editPath, setEditPath] = useState(dataPath);
  const { saving, saveDataSettings } = useDataSettings();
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
    </SettingsSection>
  );
}
