// A table merged with the conflict copy another computer wrote of it, entry by entry (`id`):
// nothing either side holds is lost, and an entry changed on both sides becomes a choice
// between the two, the newer side picked until the user picks another.
import { isCopyNewer } from './conflictCopies.js';
import { ENTRY_TABLES } from './entryFields.js';
import { firstFreeId } from './entryIds.js';

// A cell as text, so that a rating read as 4 and one written "4" compare equal, and a column one
// side lacks counts as an empty cell.
const cellText = (value) => (value === undefined || value === null ? '' : String(value));

const idOf = (row) => cellText(row.id);

// The fields whose cells differ, in the order they first appear in either row.
export function differingFields(stored, copy) {
  const names = [...new Set([...Object.keys(stored), ...Object.keys(copy)])];
  return names.filter((name) => cellText(stored[name]) !== cellText(copy[name]));
}

// One text per row's content, equal for rows differingFields finds no difference in.
function rowSignature(row) {
  const filled = Object.entries(row)
    .map(([name, value]) => [name, cellText(value)])
    .filter(([, text]) => text !== '')
    .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
  return JSON.stringify(filled);
}

const CREATOR_FIELDS = Object.values(ENTRY_TABLES).map((table) => table.creatorField);

const matchText = (value) => cellText(value).trim().toLowerCase();

// Whether two rows of one id are one entry changed, not two entries that each computer gave the
// next free id while apart: one entry keeps its title or its creator through an edit.
function isSameEntry(stored, copy) {
  const creator = (row) => row[CREATOR_FIELDS.find((field) => field in row)];
  return matchText(stored.title) === matchText(copy.title) || matchText(creator(stored)) === matchText(creator(copy));
}

// The copy's rows to add, each under an id no other row of the merged table has: a row whose id
// is taken gets the table's next free one.
function withFreeIds(rows, added) {
  const taken = new Set(rows.map(idOf));
  const kept = [...rows];
  return added.map((row) => {
    const id = idOf(row);
    const own = id === '' || !taken.has(id) ? row : { ...row, id: String(firstFreeId(kept)) };
    taken.add(idOf(own));
    kept.push(own);
    return own;
  });
}

// The merged table as items in order: `{ row }` for a row kept as it is (`added` when only the
// copy had it), or `{ choice: { id, stored, copy, fields, newest } }` where the first row of an
// id here and the copy's first row of that id differ (`fields` names the differences, `newest`
// is 'copy' or 'stored'). Stored rows keep their order; the copy's other rows follow in
// theirs, each unless a stored row is the same, under an id of their own. Rows without an id
// are matched by content only.
export function planRowMerge(stored, copy, { copyIsNewer }) {
  const copyById = new Map();
  for (const row of copy) if (idOf(row) !== '' && !copyById.has(idOf(row))) copyById.set(idOf(row), row);
  const paired = new Set();
  const items = stored.map((row) => {
    const other = copyById.get(idOf(row));
    if (idOf(row) === '' || !other || paired.has(other) || !isSameEntry(row, other)) return { row };
    paired.add(other);
    const fields = differingFields(row, other);
    if (fields.length === 0) return { row };
    return { choice: { id: idOf(row), stored: row, copy: other, fields, newest: copyIsNewer ? 'copy' : 'stored' } };
  });
  const storedSignatures = new Set(stored.map(rowSignature));
  const added = copy.filter((row) => !paired.has(row) && !storedSignatures.has(rowSignature(row)));
  return [...items, ...withFreeIds(stored, added).map((row) => ({ row, added: true }))];
}

// The rows of a plan with each choice taken from `picks` (id -> 'stored' or 'copy'), else its
// newer side.
export function mergedRows(plan, picks = {}) {
  return plan.map((item) => (item.choice ? item.choice[picks[item.choice.id] ?? item.choice.newest] : item.row));
}

// A table and all its conflict copies, merged one copy after the other in the order given:
// each copy is planned against the rows the copies before it left. `picks`: file -> (id ->
// side). Gives each copy's plan by its file and the rows to store.
export function mergeTableCopies(stored, copies, picks = {}) {
  let rows = stored;
  const plans = copies.map((copy) => {
    const plan = planRowMerge(rows, copy.rows, { copyIsNewer: isCopyNewer(copy) });
    rows = mergedRows(plan, picks[copy.file]);
    return { file: copy.file, plan };
  });
  return { plans, rows };
}
