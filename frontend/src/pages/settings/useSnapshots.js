import { useCallback, useEffect, useState } from 'react';
import { useApp } from '../../app/AppContext.js';
import { reloadJournal } from '../../app/journalLoader.js';
import { useConfirm } from '../../components/useConfirm.js';
import { answeredJson, listSnapshots, restoreSnapshot } from '../../lib/api.js';
import { countText } from '../../lib/countText.js';
import { snapshotTime } from '../../lib/snapshotNames.js';

function restoreQuestion(snapshot) {
  return {
    title: 'Restore this snapshot?',
    message:
      `Your books and movies become those of ${snapshotTime(snapshot.name)}: ` +
      `${countText(snapshot.books, 'book')} and ${countText(snapshot.movies, 'movie')}, and its logs are written back. ` +
      'The journal as it is now is kept in a new snapshot first.',
    confirmLabel: 'Restore',
    destructive: true,
  };
}

// The data folder's snapshots, newest first, read again with `refresh()` and whenever the data
// folder changes; `restore(snapshot)` asks, restores it and shows the journal it holds.
export function useSnapshots() {
  const app = useApp();
  const [snapshots, setSnapshots] = useState(null);
  const [loadError, setLoadError] = useState(null);
  const [restoring, setRestoring] = useState(null);
  const { confirm, dialog: confirmDialog } = useConfirm();

  const refresh = useCallback(async () => {
    try {
      setSnapshots(await answeredJson(await listSnapshots()));
      setLoadError(null);
    } catch (error) {
      setLoadError(`The snapshots could not be read: ${error.message}`);
    }
  }, []);
  useEffect(() => {
    refresh();
  }, [refresh, app.dataPath]);

  const restore = async (snapshot) => {
    if (!(await confirm(restoreQuestion(snapshot)))) return;
    setRestoring(snapshot.name);
    try {
      const { snapshot: before, skipped = [] } = await answeredJson(await restoreSnapshot(snapshot.name));
      await reloadJournal(app);
      const restored = `Restored snapshot ${snapshotTime(snapshot.name)}.`;
      app.addToast(`${restored} Snapshot ${snapshotTime(before)} holds the journal as it was before.`, 'success');
      // Links among the snapshot's logs are never followed; the user hears which stayed behind.
      if (skipped.length > 0) app.addToast(`Left out of the restore: ${skipped.join('; ')}`, 'error');
    } catch (error) {
      app.addToast(`Restoring snapshot ${snapshotTime(snapshot.name)} failed: ${error.message}`, 'error');
    } finally {
      setRestoring(null);
      refresh();
    }
  };

  return { snapshots, loadError, restoring, confirmDialog, refresh, restore };
}
