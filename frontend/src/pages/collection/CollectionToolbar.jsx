import { useMemo } from 'react';
import { SEARCH_KEY, withKey } from '../../app/shortcutKeys.js';
import { tagCounts } from '../../lib/tags.js';

const ORDERS = [
  ['date', 'Recent'],
  ['rating', 'Top rated'],
  ['title', 'A-Z'],
];
const VIEWS = [
  ['grid', '▦', 'Grid view'],
  ['table', '☰', 'Table view'],
];

// The tag filter, offered once an entry of the page has a tag: every tag the page's entries
// carry, the most used first.
function TagFilter({ entries, tagFilter, onChange }) {
  const counts = useMemo(() => tagCounts(entries), [entries]);
  if (counts.length === 0 && !tagFilter) return null;
  return (
    <select
      className="sort-select tag-filter"
      aria-label="Tag"
      value={tagFilter}
      onChange={(event) => onChange({ tagFilter: event.target.value })}
    >
      <option value="">All tags</option>
      {counts.map(({ tag, count }) => (
        <option key={tag} value={tag}>
          {tag} ({count})
        </option>
      ))}
    </select>
  );
}

// Search, rating chips, the tag filter, the grid's order menu (the table orders by its column
// headers) and the choice of view. `entries`: those whose tags the filter offers.
export function CollectionToolbar({ kind, browsing, entries, onChange }) {
  const { search, ratingFilter, tagFilter, sort, viewMode } = browsing;
  return (
    <div className="toolbar">
      <div className="search-box">
        <span className="search-icon" aria-hidden="true">🔍</span>
        <input
          className="search-input"
          aria-label="Search"
          placeholder={kind.searchPlaceholder}
          title={withKey('Search', SEARCH_KEY)}
          aria-keyshortcuts={SEARCH_KEY}
          value={search}
          onChange={(event) => onChange({ search: event.target.value })}
        />
      </div>
      {kind.ratingChips.length > 0 && (
        <div className="filter-chips">
          {kind.ratingChips.map((rating) => (
            <button
              key={rating}
              className={rating === ratingFilter ? 'filter-chip active' : 'filter-chip'}
              aria-pressed={rating === ratingFilter}
              onClick={() => onChange({ ratingFilter: rating === ratingFilter ? null : rating })}
            >
              {rating}
              <span aria-hidden="true">★</span>
              <span className="visually-hidden"> stars</span>
            </button>
          ))}
        </div>
      )}
      <TagFilter entries={entries} tagFilter={tagFilter} onChange={onChange} />
      {viewMode === 'grid' && (
        <select
          className="sort-select"
          aria-label="Order"
          value={sort}
          onChange={(event) => onChange({ sort: event.target.value })}
        >
          {ORDERS.map(([value, label]) => (
            <option key={value} value={value}>
              {label}
            </option>
          ))}
        </select>
      )}
      <div className="view-toggle">
        {VIEWS.map(([value, glyph, label]) => (
          <button
            key={value}
            className={value === viewMode ? 'active' : undefined}
            aria-label={label}
            aria-pressed={value === viewMode}
            onClick={() => onChange({ viewMode: value })}
          >
            {glyph}
          </button>
        ))}
      </div>
    </div>
  );
}
