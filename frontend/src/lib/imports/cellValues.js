// The journal's values read from the cells of other services' files.
import { calendarDateText, parseCalendarDate } from '../dates.js';

// A cell a spreadsheet-safe export wrote: the apostrophe that keeps a spreadsheet from running
// it as a formula is no part of the value.
const NEUTRALISED_FORMULA = /^'(?=[=+\-@\t\r])/;

export function cellText(value) {
  return value === null || value === undefined ? '' : String(value).replace(NEUTRALISED_FORMULA, '').trim();
}

const WRITTEN_DATE = /^(\d{4})[/-](\d{1,2})[/-](\d{1,2})$/;

// A day written YYYY/MM/DD or YYYY-MM-DD (either with one-digit month or day) as YYYY-MM-DD;
// null for a text that names no day of the calendar, '' for an empty cell.
export function dateFromCell(value) {
  const text = cellText(value);
  if (text === '') return '';
  const match = WRITTEN_DATE.exec(text);
  if (!match) return null;
  const [year, month, day] = match.slice(1).map(Number);
  const date = calendarDateText({ year, month, day });
  return parseCalendarDate(date) ? date : null;
}

// A year of up to four digits as a number, else null.
export function yearFromCell(value) {
  const text = cellText(value);
  return /^\d{1,4}$/.test(text) ? Number(text) : null;
}

// A whole number from `low` to `high`: { rating } (null for an empty cell or `notRated`), or
// { problem } naming the text that is none.
export function wholeRating(value, low, high, notRated = null) {
  const text = cellText(value);
  if (text === '' || text === notRated) return { rating: null };
  const number = Number(text);
  if (!Number.isInteger(number) || number < low || number > high) {
    return { problem: `rating "${text}" is not a whole number from ${low} to ${high}` };
  }
  return { rating: number };
}
