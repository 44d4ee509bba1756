// The conflict copies the data server lists (GET /api/conflicts, names, sizes and times) and
// reads for a merge (POST /api/conflicts/contents, with rows and texts): files another
// computer's sync program wrote beside a table or a log that both computers changed.
import { withNumericRatings } from './ratings.js';

export const NO_CONFLICTS = { tables: [], logs: [] };

// The answer in the shape the page uses: lists never missing, and a copy's rows with numeric
// ratings, as the page holds its tables. No answer (a server that lists none) is none.
export function readConflicts(answer) {
  const withRatings = (copy) => (copy.rows ? { ...copy, rows: withNumericRatings(copy.rows) } : copy);
  const tables = (answer?.tables ?? []).map(withRatings);
  return { tables, logs: answer?.logs ?? [] };
}

export function hasConflicts({ tables, logs }) {
  return tables.length + logs.length > 0;
}

// Whether the copy was written after the file it stands beside; a copy of a file that is gone
// is the newer.
export function isCopyNewer({ modified, currentModified }) {
  if (!currentModified) return true;
  return Date.parse(modified) > Date.parse(currentModified);
}

// The copies the server could not read, each with its `error`: shown, and left out of a merge.
export function unreadableCopies({ tables, logs }) {
  return [...tables, ...logs].filter((copy) => copy.error);
}
