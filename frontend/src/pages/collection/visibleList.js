// The entries a collection page shows: search, rating chip and order, for the grid or the table.
import { madeOnFirstUse } from '../../lib/firstUse.js';
import { isRated, ratingToNumber } from '../../lib/ratings.js';
import { tableColumns } from './collectionKinds.js';
import { searchTexts } from './searchTexts.js';

const EPOCH = 19700101;
const CALENDAR_DATE = /^(\d{4})-(\d{2})-(\d{2})/;
const collator = madeOnFirstUse(() => new Intl.Collator());

// A date as the number YYYYMMDD; an empty or unreadable date counts as 1 January 1970. A date
// written another way (2024/03/05) is read as local midnight, so its local date is the one
// written, in every time zone.
export function dateKey(value) {
  if (!value) return EPOCH;
  const text = String(value);
  const match = CALENDAR_DATE.exec(text);
  if (match) return Number(match[1]) * 10000 + Number(match[2]) * 100 + Number(match[3]);
  const time = Date.parse(text);
  if (!Number.isFinite(time)) return EPOCH;
  const date = new Date(time);
  return date.getFullYear() * 10000 + (date.getMonth() + 1) * 100 + date.getDate();
}

const textKey = (value) => (value === null || value === undefined ? '' : String(value));

// Each kind of comparison as a key taken once per entry and a comparison of two keys.
const COMPARISONS = {
  text: { key: textKey, compare: (a, b) => collator().compare(a, b) },
  number: { key: ratingToNumber, compare: (a, b) => a - b },
  date: { key: dateKey, compare: (a, b) => a - b },
};

// Array sort is stable, so entries that compare equal keep their list order; a descending
// order negates the comparison rather than reversing the list, to keep that promise.
function orderBy(entries, field, comparison, direction) {
  const { key, compare } = COMPARISONS[comparison];
  const sign = direction === 'desc' ? -1 : 1;
  return entries
    .map((entry) => ({ entry, key: key(entry[field]) }))
    .sort((a, b) => sign * compare(a.key, b.key))
    .map(({ entry }) => entry);
}

const GRID_ORDERS = {
  date: (kind) => [kind.dateField, 'date', 'desc'],
  rating: () => ['my_rating', 'number', 'desc'],
  title: () => ['title', 'text', 'asc'],
};

// `logs`: the logs map, by path, in which the search finds each entry's notes and reaction.
export function visibleList(entries, kind, { search, ratingFilter, sort, viewMode, tableSort, tableSortDir }, logs) {
  let list = entries;
  if (search) {
    const needle = search.toLowerCase();
    const texts = searchTexts(entries, kind.creatorField, logs);
    list = list.filter((entry, index) => texts[index].includes(needle));
  }
  if (ratingFilter) list = list.filter((entry) => Number(entry.my_rating) === ratingFilter);
  if (viewMode === 'table') {
    const column = tableColumns(kind).find((candidate) => candidate.field === tableSort);
    return orderBy(list, tableSort, column.compare, tableSortDir);
  }
  return orderBy(list, ...GRID_ORDERS[sort](kind));
}

// The same column flips its direction; another column becomes the order column, ascending.
export function toggleTableSort({ tableSort, tableSortDir }, column) {
  if (column === tableSort) return { tableSort, tableSortDir: tableSortDir === 'asc' ? 'desc' : 'asc' };
  return { tableSort: column, tableSortDir: 'asc' };
}

// "▲" or "▼" on the order column by its direction, "⇅" on every other column.
export function sortIndicator({ tableSort, tableSortDir }, column) {
  if (column !== tableSort) return '⇅';
  return tableSortDir === 'asc' ? '▲' : '▼';
}

// Count, average with one decimal over the rated entries ("—" for none) and the top count, over
// the whole list.
export function collectionStats(entries, kind) {
  const ratings = entries.map((entry) => ratingToNumber(entry.my_rating));
  const rated = ratings.filter(isRated);
  const sum = rated.reduce((total, rating) => total + rating, 0);
  return {
    count: entries.length,
    average: rated.length ? (Math.round((sum / rated.length) * 10) / 10).toFixed(1) : '—',
    top: ratings.filter(kind.topStat.isTop).length,
  };
}
