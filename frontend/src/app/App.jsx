import { useCallback, useEffect, useMemo, useState } from 'react';
import { ConnectionNotice } from '../components/ConnectionNotice.jsx';
import { OnboardingScreen } from '../pages/onboarding/OnboardingScreen.jsx';
import { AppContext } from './AppContext.js';
import { AppFrame } from './AppFrame.jsx';
import { FirstScreenMark } from './FirstScreenMark.jsx';
import { LoadingScreen } from './LoadingScreen.jsx';
import { MissingFolderScreen } from './MissingFolderScreen.jsx';
import { createSetupCompletion } from './setupCompletion.js';
import { UnreachableScreen } from './UnreachableScreen.jsx';
import { useConnectionNotice } from './useConnectionNotice.js';
import { useJournalSync } from './useJournalSync.js';
import { useStateWithLatest } from './useStateWithLatest.js';
import { settingsFromStorage, useSettingsMirror } from './useSettingsMirror.js';
import { useStartNotices } from './useStartNotices.js';
import { useStartupLoad } from './useStartupLoad.js';
import { useToasts } from './useToasts.js';

// The root: owns everything more than one page needs and chooses between the loading screen,
// onboarding and the frame. `startupAnswers`: the start-up requests, already sent.
export function App({ startupAnswers }) {
  const [books, setBooks] = useState([]);
  const [movies, setMovies] = useState([]);
  // Until the data server's logs are in (or, without them, those mirrored in web storage).
  // `currentLogs()` gives them as they are now, to work that started before the last change.
  const [logs, setLogs, currentLogs] = useStateWithLatest({});
  // The API keys, the AI provider and its settings, by setting name (see keySettings.js).
  const [settings, setSettings] = useState(settingsFromStorage);
  const setSetting = useCallback((name, value) => setSettings((current) => ({ ...current, [name]: value })), []);
  const [userName, setUserName] = useState('');
  const [dataPath, setDataPath] = useState('');
  const [onboarded, setOnboarded] = useState(null);
  const [dataLoaded, setDataLoaded] = useState(false);
  // The logs come after the first screen; until then nothing that reads or writes them can start.
  const [logsLoaded, setLogsLoaded] = useState(false);
  // Whether an empty journal is shown as the samples (see shownJournal): until a folder is set up.
  const [samplesAllowed, setSamplesAllowed] = useState(true);
  // Counts the reads of the settings file after another program changed it, for pages that read
  // settings of their own (the yearly goal).
  const [settingsRead, setSettingsRead] = useState(0);
  const { toasts, addToast, removeToast } = useToasts();
  useStartNotices(addToast);

  const setters = {
    setBooks,
    setMovies,
    setLogs,
    setSettings,
    setUserName,
    setDataPath,
    setOnboarded,
    setDataLoaded,
    setLogsLoaded,
    setSamplesAllowed,
  };
  const { unreachable, folder, retry, startAnew } = useStartupLoad(setters, startupAnswers);
  // What the start did to a copy or move of the journal that was cut short.
  const transferNotice = folder?.notice;
  useEffect(() => {
    if (transferNotice) addToast(transferNotice);
  }, [transferNotice, addToast]);
  const { flush: flushSettings, takeFromFile } = useSettingsMirror({
    logs: logsLoaded ? logs : null,
    settings,
    dataPath,
    // Nothing goes into a folder before the user has chosen it: settings wait for setup.
    dataLoaded: dataLoaded && onboarded === true,
    addToast,
  });
  const { connection, report: reportConnection } = useConnectionNotice();
  const { conflicts, reloadConflicts } = useJournalSync(
    { ...setters, setSettingsRead, takeFromFile },
    dataPath,
    reportConnection,
  );

  const context = useMemo(
    () => ({
      books,
      setBooks,
      movies,
      setMovies,
      logs,
      setLogs,
      currentLogs,
      settings,
      setSetting,
      userName,
      setUserName,
      dataPath,
      setDataPath,
      samplesAllowed,
      setSamplesAllowed,
      addToast,
      flushSettings,
      settingsRead,
      conflicts,
      reloadConflicts,
    }),
    [
      books,
      movies,
      logs,
      settings,
      setSetting,
      userName,
      dataPath,
      samplesAllowed,
      addToast,
      flushSettings,
      settingsRead,
      conflicts,
      reloadConflicts,
    ],
  );

  const completeSetup = createSetupCompletion(setters);
  let screen;
  const missing = folder?.state === 'missing' && !unreachable;
  const loading = onboarded === null && !unreachable && !missing;
  if (missing) {
    screen = <MissingFolderScreen path={folder.path} onOpened={retry} onStartAnew={startAnew} />;
  } else if (onboarded === null) {
    screen = unreachable ? <UnreachableScreen onRetry={retry} /> : <LoadingScreen />;
  } else if (!onboarded) {
    // The folder the server was started on, or the one that went missing, is the one offered.
    // A journal never loaded (its folder was missing) is loaded whole once set up.
    const onComplete = async (name, path) => {
      const refusal = await completeSetup(name, path);
      if (!refusal && !logsLoaded) retry();
      return refusal;
    };
    screen = <OnboardingScreen offeredPath={folder?.path} onComplete={onComplete} />;
  } else {
    screen = (
      <AppFrame toasts={toasts} removeToast={removeToast} ready={logsLoaded} />
    );
  }
  return (
    <AppContext.Provider value={context}>
      {screen}
      <ConnectionNotice connection={connection} />
      {loading ? null : <FirstScreenMark />}
    </AppContext.Provider>
  );
}
