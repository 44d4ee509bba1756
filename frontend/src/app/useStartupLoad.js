import { useEffect, useState } from 'react';
import { readJson, requestJournal } from '../lib/api.js';
import { readJournal } from '../lib/journal.js';
import { keysFromSettingsFile } from '../lib/keySettings.js';
import { providerKnowledge } from '../lib/providerStatus.js';
import { loadMarkdown } from '../lib/markdownLoader.js';
import { load as loadStored, STORAGE } from '../lib/storage.js';
import { textFacesLoaded } from '../lib/textFaces.js';
import { waitAtMost } from '../lib/waitAtMost.js';
import { firstScreenDrawn } from './FirstScreenMark.jsx';
import { showJournal } from './journalLoader.js';
import { showSettings } from './storedSettings.js';

// What the first screen needs. The logs (megabytes in a long journal, and the data server's
// longest answer) are asked for once the first screen is drawn: neither waits for them, nor
// shares the machine with the server reading them.
export const STARTUP_PARTS = ['books', 'movies', 'config', 'folder'];
// A window that is hidden draws no frame; the logs are then asked for after this long.
const LOGS_WAIT_LIMIT_MS = 1000;

// Loads the logs behind the first screen; when the request fails or is refused, the logs mirrored
// in web storage stand in. They are read only then: megabytes in a long journal, parsed on the
// one thread that draws the page. Either way the page is then ready for writes.
async function loadLogs(state) {
  let journal = {};
  try {
    journal = await readJournal(await requestJournal(['logs']));
  } catch (error) {
    console.error('Failed to fetch the logs:', error);
  }
  state.setLogs(journal.logs ?? loadStored(STORAGE.logs, {}));
  state.setLogsLoaded(true);
}

// Stored keys replace those from web storage as keysFromSettingsFile says; a non-empty stored
// provider replaces the one from web storage; a stored user name means onboarded.
function applySettings(config, state) {
  if (!config) {
    state.setOnboarded(false);
    return;
  }
  providerKnowledge.settingsRead(config);
  const provider = config.AI_PROVIDER ? { AI_PROVIDER: config.AI_PROVIDER } : {};
  showSettings({ ...keysFromSettingsFile(config, loadStored(STORAGE.keysInSettingsFile, [])), ...provider }, state);
  if (!config.USER_NAME) {
    state.setOnboarded(false);
    return;
  }
  state.setUserName(config.USER_NAME);
  if (config.DATA_PATH) state.setDataPath(config.DATA_PATH);
  state.setOnboarded(true);
}

// Loads the journal and settings when App first appears, from `firstAnswers` when the requests
// were sent already, and shows them together so the screen changes once; then the logs
// (`logsLoaded` tells when). `unreachable` is set when the load failed, so nothing decides
// between onboarding and the frame; `folder` is where the journal lives and whether it is there
// (nothing of the journal is shown while it is missing); `retry` loads again; `startAnew` turns
// to onboarding for a new journal in the missing folder.
export function useStartupLoad(state, firstAnswers) {
  const [attempt, setAttempt] = useState(0);
  const [unreachable, setUnreachable] = useState(false);
  // Where the journal lives and whether it is there: { path, state } (see api.js).
  const [folder, setFolder] = useState(null);

  useEffect(() => {
    const load = async () => {
      let shown = false;
      try {
        const answers = await (attempt === 0 && firstAnswers ? firstAnswers : requestJournal(STARTUP_PARTS));
        const journal = await readJournal(answers);
        const config = await readJson(answers.config);
        // A server that does not report its folder has it open.
        const found = (await readJson(answers.folder)) ?? { state: 'open' };
        // Read while the faces load; shown once they are in, so the first layout uses them.
        await textFacesLoaded();
        setFolder(found);
        // A folder that is not there shows nothing: its own screen says so.
        if (found.state === 'missing') return;
        showJournal(journal, state);
        applySettings(config, state);
        shown = true;
      } catch (error) {
        console.error('Failed to fetch data:', error);
        setUnreachable(true);
      } finally {
        state.setDataLoaded(true);
      }
      if (!shown) return;
      await waitAtMost(firstScreenDrawn, LOGS_WAIT_LIMIT_MS);
      // The logs' markdown renderer is made ready while the logs are on their way.
      loadMarkdown();
      await loadLogs(state);
    };
    load();
  }, [attempt]);

  const retry = () => {
    setUnreachable(false);
    setAttempt((count) => count + 1);
  };
  // A new journal where the missing folder was: onboarding, offering that folder.
  const startAnew = () => {
    setFolder((missing) => ({ ...missing, state: 'unchosen' }));
    state.setOnboarded(false);
  };
  return { unreachable, folder, retry, startAnew };
}
