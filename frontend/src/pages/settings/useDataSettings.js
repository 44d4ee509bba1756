import { useState } from 'react';
import { useApp } from '../../app/AppContext.js';
import { reloadSetUpFolder } from '../../app/journalLoader.js';
import { refusalText, runSetup } from '../../lib/api.js';

// `saveDataSettings` records the name and switches the data folder through setup, then shows
// the new folder's journal. Name and path are sent as typed; a refusal shows the server's reason.
export function useDataSettings() {
  const app = useApp();
  const [saving, setSaving] = useState(false);

  const saveDataSettings = async (name, path) => {
    setSaving(true);
    try {
      const answer = await runSetup(name, path);
      if (!answer.ok) throw new Error(await refusalText(answer));
      app.setUserName(name);
      app.setDataPath(path);
      await reloadSetUpFolder(app);
      app.addToast('Settings saved', 'success');
    } catch (error) {
      app.addToast(`Failed to save: ${error.message}`, 'error');
    } finally {
      setSaving(false);
    }
  };
  return { saving, saveDataSettings };
}
