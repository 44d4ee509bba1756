import { CoverImage } from '../../components/CoverImage.jsx';
import { TagList } from '../../components/TagList.jsx';
import { EntryStanding } from './EntryStanding.jsx';
import { shownDate } from './shownDate.js';
import { isPresent } from './entryForm.js';
import { useReactionsUnderway } from './reactionsUnderway.js';
import { useGrowingLimit } from './useGrowingLimit.js';

// The whole card takes a click; its title is the card's button for the keyboard, whose click
// (Enter or Space) reaches the card's handler. `writing`: its reaction is on its way.
function MediaCard({ entry, kind, onOpen, writing }) {
  return (
    <div className="media-card" role="listitem" onClick={() => onOpen(entry)}>
      <CoverImage cover={entry.cover} className="card-cover" />
      <div className="card-body">
        <div className="card-header">
          <button type="button" className="card-title entry-open">
            {entry.title}
          </button>
          <div className="card-creator">{entry[kind.creatorField]}</div>
        </div>
        <div className="card-tags">
          {isPresent(entry.year) && <span className="card-tag">{entry.year}</span>}
          {entry.recommended_by && <span className="card-tag">{entry.recommended_by}</span>}
          {writing && <span className="card-tag reaction-writing">Writing reaction...</span>}
        </div>
        <TagList cell={entry.tags} className="card-entry-tags" />
        <div className="card-footer">
          <EntryStanding entry={entry} kind={kind} />
          <span className="date-badge">{shownDate(entry[kind.dateField])}</span>
        </div>
      </div>
    </div>
  );
}

export function MediaGrid({ entries, kind, onOpen }) {
  const { limit, marker, more } = useGrowingLimit(entries.length);
  const writing = useReactionsUnderway();
  return (
    <>
      <div className="media-grid" role="list">
        {entries.slice(0, limit).map((entry) => (
          <MediaCard key={entry.id} entry={entry} kind={kind} onOpen={onOpen} writing={writing.has(entry.id)} />
        ))}
      </div>
      {more && <div className="render-more" ref={marker} />}
    </>
  );
}
