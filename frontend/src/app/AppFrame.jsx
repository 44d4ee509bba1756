import { useEffect, useState } from 'react';
import { ToastColumn } from '../components/Toast.jsx';
import { EntryRequestContext, useEntryRequestState } from './entryRequest.js';
import { MergeBanner } from './merge/MergeBanner.jsx';
import { PageSwitchContext } from './pageSwitch.js';
import { ShortcutsPanel } from './ShortcutsPanel.jsx';
import { Sidebar } from './Sidebar.jsx';
import { preloadPages, usePage } from './usePage.js';
import { useShortcuts } from './useShortcuts.js';

// Sidebar, the current page (created anew on every switch, able to show another page, and told
// which entry another page asked to open; a page evaluated after the script is drawn once it is
// ready) under the banner of a merge waiting, and the toast column. Until `ready` (the logs
// loaded) the frame is shown but takes no input, so that no dialog opens on an entry whose notes
// are not there yet and no write misses a stored log.
export function AppFrame({ toasts, removeToast, ready }) {
  const [page, setPage] = useState('books');
  const entryRequest = useEntryRequestState(setPage);
  const Page = usePage(page);
  const shortcutsPanel = useShortcuts(ready);
  // The other pages are made ready once the journal is in and the frame takes input.
  useEffect(() => {
    if (ready) preloadPages();
  }, [ready]);
  return (
    <div className="app" aria-busy={!ready} {...(!ready && { inert: '' })}>
      <Sidebar page={page} onNavigate={setPage} />
      <main className="main">
        <MergeBanner />
        <PageSwitchContext.Provider value={setPage}>
          <EntryRequestContext.Provider value={entryRequest}>
            {Page && <Page key={page} />}
          </EntryRequestContext.Provider>
        </PageSwitchContext.Provider>
      </main>
      <ShortcutsPanel {...shortcutsPanel} />
      <ToastColumn toasts={toasts} onClose={removeToast} />
    </div>
  );
}
