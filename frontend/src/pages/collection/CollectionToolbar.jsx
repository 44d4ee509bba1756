import { SEARCH_KEY, withKey } from '../../app/shortcutKeys.js';

const ORDERS = [
  ['date', 'Recent'],
  ['rating', 'Top rated'],
  ['title', 'A-Z'],
];
const VIEWS = [
  ['grid', '▦'],
  ['table', '☰'],
];

// Search, rating chips, the grid's order menu (the table orders by its column headers) and the
// choice of view.
export function CollectionToolbar({ kind, browsing, onChange }) {
  const { search, ratingFilter, sort, viewMode } = browsing;
  return (
    <div className="toolbar">
      <div className="search-box">
        <span className="search-icon">🔍</span>
        <input
          className="search-input"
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
              onClick={() => onChange({ ratingFilter: rating === ratingFilter ? null : rating })}
            >
              {rating}★
            </button>
          ))}
        </div>
      )}
      {viewMode === 'grid' && (
        <select className="sort-select" value={sort} onChange={(event) => onChange({ sort: event.target.value })}>
          {ORDERS.map(([value, label]) => (
            <option key={value} value={value}>
              {label}
            </option>
          ))}
        </select>
      )}
      <div className="view-toggle">
        {VIEWS.map(([value, glyph]) => (
          <button
            key={value}
            className={value === viewMode ? 'active' : undefined}
            onClick={() => onChange({ viewMode: value })}
          >
            {glyph}
          </button>
        ))}
      </div>
    </div>
  );
}
