// What the exports read from a stored entry: its notes from its log, and its values as cells.
import { parseNotesFromLog } from '../entryLogs.js';
import { ratingToNumber } from '../ratings.js';

export function notesOf(entry, logs) {
  return entry.summary_path ? parseNotesFromLog(logs[entry.summary_path]) : '';
}

// The entry's rating as a whole number, 0 when not rated.
export function wholeRatingOf(entry) {
  return Math.round(ratingToNumber(entry.my_rating));
}

export function cellOf(value) {
  return value === null || value === undefined ? '' : String(value);
}
