// What merging the conflict copies stores, from the journal as the page holds it, the copies
// the server could read, and the user's choices.
import { chosenLogs } from './logMerge.js';
import { mergeTableCopies } from './rowMerge.js';

export const MERGED_TABLES = ['books', 'movies'];

// `journal`: { books, movies, logs } as stored; `conflicts`: the copies' contents as readConflicts
// gives them (POST /api/conflicts/contents); `choices`:
// { rows: file -> (id -> 'stored' or 'copy'), logs: file -> choice }. Gives `tables` (each
// table with copies: its part, each copy's plan, the rows to store), `logs` (the logs to
// write), `logCopies` (each readable log copy with this computer's text as `current`) and
// `files` (every copy merged, to set aside once all is stored).
export function mergePlan(journal, conflicts, choices) {
  const tables = MERGED_TABLES.map((part) => {
    const copies = conflicts.tables.filter((copy) => copy.table === part && !copy.error);
    return copies.length === 0 ? null : { part, copies, ...mergeTableCopies(journal[part], copies, choices.rows) };
  }).filter(Boolean);
  const logCopies = conflicts.logs
    .filter((copy) => !copy.error)
    .map((copy) => ({ ...copy, current: journal.logs[copy.path] ?? null }));
  const files = [...tables.flatMap(({ copies }) => copies), ...logCopies].map((copy) => copy.file);
  return { tables, logs: chosenLogs(logCopies, choices.logs), logCopies, files };
}
