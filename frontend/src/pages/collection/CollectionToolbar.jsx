import { SEARCH_KEY, withKey } from '../../app/shortcutKeys.js';

const ORDERS = [
  ['date', 'Recent'],
  ['rating', 'Top rated'],
  ['title', 'A-Z'],
];
const VIEWS = [
  ['grid', '▦', 'Grid view'],
  ['table', '☰', 'Table view'],
];

// Search, rating chips, the grid's order menu (the table orders by its column headers) and the
// choice of view.
export function CollectionToolbar({ kind, browsing, onChange }) {
  const { search, ratingFilter, sort, viewMode } = browsing;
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
