import { CoverImage } from '../../components/CoverImage.jsx';
import { TagList } from '../../components/TagList.jsx';
import { EntryStanding } from './EntryStanding.jsx';
import { shownDate } from './shownDate.js';
import { tableColumns } from './collectionKinds.js';
import { useGrowingLimit } from './useGrowingLimit.js';
import { sortIndicator } from './visibleList.js';

function cell(entry, column, kind) {
  const value = entry[column.field];
  switch (column.field) {
    case 'title':
      return (
        <button type="button" className="table-title entry-open">
          <CoverImage cover={entry.cover} className="table-cover" />
          {value}
        </button>
      );
    case 'my_rating':
      return <EntryStanding entry={entry} kind={kind} className="table-rating" />;
    case kind.dateField:
      return shownDate(value);
    case 'recommended_by':
      return value ? <span className="table-tag">{value}</span> : null;
    case 'tags':
      return <TagList cell={value} />;
    default:
      return value;
  }
}

function ariaSort({ tableSort, tableSortDir }, field) {
  if (field !== tableSort) return undefined;
  return tableSortDir === 'asc' ? 'ascending' : 'descending';
}

// Each row takes a click; the title cell is the row's button for the keyboard, whose click
// (Enter or Space) reaches the row's handler. The column headers are buttons that order the
// rows.
export function MediaTable({ entries, kind, order, onSort, onOpen }) {
  const columns = tableColumns(kind);
  const { limit, marker, more } = useGrowingLimit(entries.length);
  return (
    <>
      <table className="media-table">
        <thead>
          <tr>
            {columns.map((column) => (
              <th
                key={column.field}
                className={column.field === order.tableSort ? 'sorted' : undefined}
                aria-sort={ariaSort(order, column.field)}
              >
                <button type="button" className="sort-button" onClick={() => onSort(column.field)}>
                  {column.label}
                  <span className="sort-indicator" aria-hidden="true">
                    {sortIndicator(order, column.field)}
                  </span>
                </button>
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {entries.slice(0, limit).map((entry) => (
            <tr key={entry.id} onClick={() => onOpen(entry)}>
              {columns.map((column) => (
                <td key={column.field}>{cell(entry, column, kind)}</td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
      {more && <div className="render-more" ref={marker} />}
    </>
  );
}
