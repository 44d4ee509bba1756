// The entries a collection page shows: search, rating chip, tag and order, for the grid or the
// table.
import { madeOnFirstUse } from '../../lib/firstUse.js';
import { isRated, ratingToNumber } from '../../lib/ratings.js';
import { hasTag, tagsOf } from '../../lib/tags.js';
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

// Array sort is stable, so entries that compare equal keep their list order; a descending
// order negates the comparison rather than reversing the list, to keep that promise.
function orderByText(entries, keys, sign) {
  const compare = collator().compare;
  return entries
    .map((entry, index) => ({ entry, key: keys[index] }))
    .sort((a, b) => sign * compare(a.key, b.key))
    .map(({ entry }) => entry);
}

// Finite number keys in the same order, with equal keys in list order, without a comparison
// function called for each pair, which is most of the time a list of thousands takes to order:
// each key becomes its rank among the distinct keys, each entry the number rank * n + index, and
// those numbers are sorted by the typed array's own numeric sort.
function orderByNumber(entries, keys, sign) {
  const distinct = Float64Array.from(new Set(keys)).sort();
  const rank = new Map();
  distinct.forEach((key, position) => rank.set(key, sign > 0 ? position : distinct.length - 1 - position));
  const count = entries.length;
  const order = new Float64Array(count);
  for (let index = 0; index < count; index += 1) order[index] = rank.get(keys[index]) * count + index;
  order.sort();
  return Array.from(order, (value) => entries[value % count]);
}

// Each kind of comparison as a key taken once per entry and the order of such keys.
const COMPARISONS = {
  text: { key: textKey, order: orderByText },
  tags: { key: (cell) => tagsOf({ tags: cell }).join(', '), order: orderByText },
  number: { key: ratingToNumber, order: orderByNumber },
  date: { key: dateKey, order: orderByNumber },
};

function orderBy(entries, field, comparison, direction) {
  const { key, order } = COMPARISONS[comparison];
  const keys = entries.map((entry) => key(entry[field]));
  return order(entries, keys, direction === 'desc' ? -1 : 1);
}

const GRID_ORDERS = {
  date: (kind) => [kind.dateField, 'date', 'desc'],
  rating: () => ['my_rating', 'number', 'desc'],
  title: () => ['title', 'text', 'asc'],
};

// `logs`: the logs map, by path, in which the search finds each entry's notes and reaction.
export function visibleList(
  entries,
  kind,
  { search, ratingFilter, tagFilter, sort, viewMode, tableSort, tableSortDir },
  logs,
) {
  let list = entries;
  if (search) {
    const needle = search.toLowerCase();
    const texts = searchTexts(entries, kind.creatorField, logs);
    list = list.filter((entry, index) => texts[index].includes(needle));
  }
  // A chip holds its star and the half above it: "4★" keeps 4 and 4.5.
  if (ratingFilter) list = list.filter((entry) => Math.floor(Number(entry.my_rating)) === ratingFilter);
  if (tagFilter) list = list.filter((entry) => hasTag(entry, tagFilter));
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
  let rated = 0;
  let sum = 0;
  let top = 0;
  for (const entry of entries) {
    const rating = ratingToNumber(entry.my_rating);
    if (isRated(rating)) {
      rated += 1;
      sum += rating;
    }
    if (kind.topStat.isTop(rating)) top += 1;
  }
  return {
    count: entries.length,
    average: rated ? (Math.round((sum / rated) * 10) / 10).toFixed(1) : '—',
    top,
  };
}
