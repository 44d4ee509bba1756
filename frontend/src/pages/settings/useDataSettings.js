import { useState } from 'react';
import { useApp } from '../../app/AppContext.js';
import { reloadSetUpFolder } from '../../app/journalLoader.js';
import { answeredJson, inspectDataFolder, refusalText, runSetup, switchDataFolder } from '../../lib/api.js';
import { switchedText } from '../../lib/folderReport.js';

const inspect = async (path) => answeredJson(await inspectDataFolder(path));

// `saveDataSettings(name, path)`: with the same folder, records the name through setup as
// before. With another folder, both folders are inspected (the current one only when its path
// is known) and `folderChoice` ({ name, path, current, target }) asks what to do with the
// journal; `switchFolder(mode)` ('move', 'copy' or 'open') then switches, shows the new
// folder's journal and says where the old one is. Name and path are sent as typed; a refusal
// shows the server's reason.
export function useDataSettings() {
  const app = useApp();
  const [saving, setSaving] = useState(false);
  const [folderChoice, setFolderChoice] = useState(null);
  const failed = (error) => app.addToast(`Failed to save: ${error.message}`, 'error');

  const whileSaving = async (work) => {
    setSaving(true);
    try {
      await work();
    } catch (error) {
      failed(error);
    } finally {
      setSaving(false);
    }
  };

  const saveName = (name, path) =>
    whileSaving(async () => {
      const answer = await runSetup(name, path);
      if (!answer.ok) throw new Error(await refusalText(answer));
      app.setUserName(name);
      await reloadSetUpFolder(app);
      app.addToast('Settings saved', 'success');
    });

  // The same folder written another way ("~/a" for "/home/ada/a") is no change of folder.
  const inspectBoth = async (path) => {
    const [current, target] = await Promise.all([app.dataPath ? inspect(app.dataPath) : null, inspect(path)]);
    return current?.path === target.path ? null : { current, target };
  };

  // Save Changes stays enabled while the folders are inspected, so that it still holds the
  // focus for the dialog to give back.
  const saveDataSettings = async (name, path) => {
    try {
      const folders = path === app.dataPath ? null : await inspectBoth(path);
      if (folders) setFolderChoice({ name, path, ...folders });
      else await saveName(name, path);
    } catch (error) {
      failed(error);
    }
  };

  const switchFolder = (mode) => {
    const { name, path, target } = folderChoice;
    const oldPath = app.dataPath;
    setFolderChoice(null);
    return whileSaving(async () => {
      const answer = await answeredJson(await switchDataFolder(path, mode, name));
      app.setUserName(name);
      app.setDataPath(path);
      await reloadSetUpFolder(app);
      const left = oldPath || answer.oldPath;
      // Where the journal went, as inspected: a `~` or relative path expanded.
      const where = target.path || path;
      app.addToast(switchedText(mode, { path: where, oldPath: left, targetHeldJournal: target.journal }), 'success');
    });
  };

  return { saving, saveDataSettings, folderChoice, switchFolder, cancelFolderChoice: () => setFolderChoice(null) };
}
