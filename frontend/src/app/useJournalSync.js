import { useCallback, useEffect, useRef, useState } from 'react';
import { listConflicts, openJournalEvents, readJson } from '../lib/api.js';
import { NO_CONFLICTS, readConflicts } from '../lib/conflictCopies.js';
import { JOURNAL_PARTS } from '../lib/journal.js';
import { reloadJournal } from './journalLoader.js';
import { reloadSettings } from './storedSettings.js';

const EVERY_PART = [...JOURNAL_PARTS, 'settings', 'conflicts'];

// The parts a change event names; an event the page can't read names none.
function changedParts(data) {
  try {
    const { parts } = JSON.parse(data);
    return Array.isArray(parts) ? parts : [];
  } catch {
    console.error('A change event that is not JSON:', data);
    return [];
  }
}

// Reads the named parts again, each on its own: a part that fails leaves the others shown.
async function reloadParts(parts, state, reloadConflicts) {
  const journalParts = JOURNAL_PARTS.filter((part) => parts.includes(part));
  const reloads = [];
  if (journalParts.length > 0) reloads.push(reloadJournal(state, { parts: journalParts }));
  if (parts.includes('settings')) reloads.push(reloadSettings(state));
  if (parts.includes('conflicts')) reloads.push(reloadConflicts());
  for (const result of await Promise.allSettled(reloads)) {
    if (result.status === 'rejected') console.error(`Failed to read ${parts.join(', ')} again:`, result.reason);
  }
}

// Keeps the page in step with a data folder that other programs change (another computer's
// sync, an editor): the data server's event stream is opened once, and each change reads again
// only the parts it names, replacing the shared lists and settings while dialogs and scroll
// positions stay as they are. Once a lost stream is back (EventSource reconnects by itself),
// everything is read again, as changes may have gone unheard. A server without the stream
// changes nothing. `connection` ({ lost, back }, from useConnectionNotice) hears when the
// stream is lost and when it is back. Also holds the conflict copies (GET /api/conflicts), read at start, in each
// data folder the page is switched to (`dataPath`) and on each change of them;
// `reloadConflicts` reads them again. `state`: the shared state's setters with
// useSettingsMirror's takeFromFile.
export function useJournalSync(state, dataPath, connection) {
  const [conflicts, setConflicts] = useState(NO_CONFLICTS);
  const latestState = useRef(state);
  latestState.current = state;

  const reloadConflicts = useCallback(async () => {
    setConflicts(readConflicts(await readJson(await listConflicts())));
  }, []);

  useEffect(() => {
    reloadConflicts().catch((error) => console.error('Failed to read the conflict copies:', error));
  }, [reloadConflicts, dataPath]);

  useEffect(() => {
    const events = openJournalEvents();
    let reloads = Promise.resolve();
    // One reload at a time, so that an older answer never replaces a newer one.
    const reload = (parts) => {
      reloads = reloads.then(() => reloadParts(parts, latestState.current, reloadConflicts));
    };
    let lost = false;
    let opened = false;
    events.addEventListener('change', (event) => reload(changedParts(event.data)));
    events.addEventListener('error', () => {
      lost = true;
      // Only a stream that was open and is being retried was lost; one the server never served
      // (a server without the stream) is not.
      if (opened && events.readyState === EventSource.CONNECTING) connection.lost();
    });
    events.addEventListener('open', () => {
      if (lost && opened) connection.back();
      if (lost) reload(EVERY_PART);
      lost = false;
      opened = true;
    });
    return () => events.close();
  }, [reloadConflicts, connection]);

  return { conflicts, reloadConflicts };
}
