// Candidates from a CSV export whose every row stands for one entry: the format's `readRow`
// turns a row's cells into { entry, notes } or { problem }, and a row without a title or with
// a problem is skipped with its reason.
import { NoticeTally } from './noticeTally.js';

// { candidates, skipped, notices } of `table` ({ rows } of readCsvTable) read as `format`.
export function csvCandidates(table, format) {
  const tally = new NoticeTally();
  const candidates = [];
  const skipped = [];
  for (const { row, cells } of table.rows) {
    const read = format.readRow(cells, tally);
    if (read.problem) skipped.push({ row, reason: read.problem });
    else if (read.entry.title === '') skipped.push({ row, reason: 'the row has no title' });
    else candidates.push({ entry: read.entry, notes: read.notes, source: row });
  }
  return { candidates, skipped, notices: tally.texts(format.wording) };
}
