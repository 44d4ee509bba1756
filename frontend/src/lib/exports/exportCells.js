// What the exports read from a stored entry: its notes from its log, and its values as cells
// that no spreadsheet runs as a formula.
import { parseNotesFromLog } from '../entryLogs.js';
import { wholeStars } from '../ratings.js';

export function notesOf(entry, logs) {
  return spreadsheetSafe(entry.summary_path ? parseNotesFromLog(logs[entry.summary_path]) : '');
}

// The entry's rating as a whole number for a service without half stars (a half goes up,
// 4.5 -> 5), 0 when not rated.
export function wholeRatingOf(entry) {
  return wholeStars(entry.my_rating);
}

// A spreadsheet opening the file runs a cell that begins with one of these as a formula.
const FORMULA_START = /^[=+\-@\t\r]/;

// The apostrophe in front is the mark spreadsheets take for "text, not a formula"; Quillora's
// own imports take it off again (cellText).
function spreadsheetSafe(text) {
  return FORMULA_START.test(text) ? `'${text}` : text;
}

export function cellOf(value) {
  return spreadsheetSafe(value === null || value === undefined ? '' : String(value));
}
