import { useEffect, useMemo, useState } from 'react';
import { useApp } from '../../app/AppContext.js';
import { ADD_KEY, withKey } from '../../app/shortcutKeys.js';
import { ConfirmDialog } from '../../components/ConfirmDialog.jsx';
import { EmptyState } from '../../components/EmptyState.jsx';
import { PageSkeleton } from '../../components/PageSkeleton.jsx';
import { countText } from '../../lib/countText.js';
import { AddDialog } from './AddDialog.jsx';
import { CollectionToolbar } from './CollectionToolbar.jsx';
import { DetailDialog } from './DetailDialog.jsx';
import { MediaGrid } from './MediaGrid.jsx';
import { MediaTable } from './MediaTable.jsx';
import { SampleBanner } from './SampleBanner.jsx';
import { prepareSearchTexts } from './searchTexts.js';
import { ShelfTabs } from './ShelfTabs.jsx';
import { onShelf } from './shelfCounts.js';
import { StatsRow } from './StatsRow.jsx';
import { useCollection } from './useCollection.js';
import { useEntryDialogs } from './useEntryDialogs.js';
import { useRequestedEntry } from './useRequestedEntry.js';
import { useRememberedView } from './useRememberedView.js';
import { toggleTableSort, visibleList } from './visibleList.js';

function Collection({ kind, entries, samples, browsing, onSort, dialogs }) {
  if (entries.length === 0) {
    if (browsing.search || browsing.tagFilter) return <EmptyState icon={kind.empty.icon} title="No matches" desc="Try a different search" />;
    if (browsing.shelf !== '')
      return <EmptyState icon={kind.empty.icon} title="Nothing on this shelf" desc="Choose this shelf when you add or edit an entry" />;
    const action = (
      <button className="btn btn-primary" onClick={dialogs.openAdd}>
        {kind.empty.button}
      </button>
    );
    return <EmptyState icon={kind.empty.icon} title={kind.empty.title} desc={kind.empty.desc} action={action} />;
  }
  return (
    <>
      <div className="section-header">
        <h2 className="section-title">{samples ? 'Sample Collection' : 'Your Collection'}</h2>
        <span className="results-count">{countText(entries.length, samples ? `sample ${kind.noun}` : kind.noun)}</span>
      </div>
      {browsing.viewMode === 'table' ? (
        <div className="table-scroll">
          <MediaTable entries={entries} kind={kind} order={browsing} onSort={onSort} onOpen={dialogs.open} />
        </div>
      ) : (
        <MediaGrid entries={entries} kind={kind} onOpen={dialogs.open} />
      )}
    </>
  );
}

// The books page and the movies page: one implementation, told apart by `kind`. The statistics
// count the stored finished entries only; the samples are drawn in their place while the
// journal is empty. The page shows one shelf at a time, the finished one first.
export function CollectionPage({ kind }) {
  const app = useApp();
  const { list: stored, shown, shownLogs, samples } = useCollection(kind);
  const [viewMode, setViewMode] = useRememberedView(kind);
  // The search, the rating chip and the orders of both views; the view itself is remembered.
  const [listOptions, setListOptions] = useState({
    shelf: '',
    search: '',
    ratingFilter: null,
    tagFilter: '',
    sort: 'date',
    tableSort: kind.dateField,
    tableSortDir: 'desc',
  });
  const dialogs = useEntryDialogs(kind, app);
  useRequestedEntry(kind, shown, dialogs.open);
  // The search's texts are made while the page waits for the first keystroke.
  useEffect(() => prepareSearchTexts(shown, kind.creatorField, shownLogs), [shown, kind, shownLogs]);

  const browsing = { ...listOptions, viewMode };
  const { shelf, search, ratingFilter, tagFilter, sort, tableSort, tableSortDir } = listOptions;
  const finished = useMemo(() => onShelf(stored, kind, ''), [stored, kind]);
  // The first view is often the stored finished shelf itself: one pass over a long list, not two.
  const shelved = useMemo(
    () => (shown === stored && shelf === '' ? finished : onShelf(shown, kind, shelf)),
    [shown, stored, finished, kind, shelf],
  );
  const filtered = useMemo(
    () =>
      visibleList(shelved, kind, { search, ratingFilter, tagFilter, sort, viewMode, tableSort, tableSortDir }, shownLogs),
    [shelved, shownLogs, kind, search, ratingFilter, tagFilter, sort, viewMode, tableSort, tableSortDir],
  );
  const change = ({ viewMode: view, ...changes }) => {
    if (view) setViewMode(view);
    setListOptions((current) => ({ ...current, ...changes }));
  };
  const onSort = (column) => change(toggleTableSort(listOptions, column));

  return (
    <PageSkeleton {...kind.header}>
      <StatsRow entries={finished} kind={kind} />
      {samples && <SampleBanner />}
      <ShelfTabs kind={kind} entries={shown} shelf={shelf} onChange={change} />
      <CollectionToolbar kind={kind} browsing={browsing} entries={shown} onChange={change} />
      <Collection
        kind={kind}
        entries={filtered}
        samples={samples}
        browsing={browsing}
        onSort={onSort}
        dialogs={dialogs}
      />
      <button
        className="fab"
        aria-label={kind.addButton}
        title={withKey(kind.addButton, ADD_KEY)}
        aria-keyshortcuts={ADD_KEY}
        onClick={dialogs.openNewAdd}
      >
        +
      </button>
      <AddDialog kind={kind} dialogs={dialogs} />
      <DetailDialog kind={kind} dialogs={dialogs} logs={shownLogs} />
      <ConfirmDialog {...dialogs.confirmDialog} />
    </PageSkeleton>
  );
}
