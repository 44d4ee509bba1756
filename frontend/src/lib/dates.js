// Dates as the journal stores and shows them. A stored date is a calendar day written
// YYYY-MM-DD, not an instant: it names the same day in every time zone. "Today" is the date on
// the user's clock in the user's zone. Months count from 1, as they are written.

const CALENDAR_DATE = /^(\d{4})-(\d{2})-(\d{2})$/;

// The machine's own zone, for the page.
export function localTimeZone() {
  return Intl.DateTimeFormat().resolvedOptions().timeZone;
}

// The day's midnight on the UTC clock; also for years below 100, which Date.UTC would move.
function utcMidnight(year, month, day) {
  const midnight = new Date(0);
  midnight.setUTCFullYear(year, month - 1, day);
  return midnight;
}

const isLeapYear = (year) => (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
const MONTH_DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];

// Days in a month of the Gregorian calendar, counted back before its adoption as Date does.
function daysInMonth(year, month) {
  return month === 2 && isLeapYear(year) ? 29 : MONTH_DAYS[month - 1];
}

// The day a YYYY-MM-DD text names as { year, month, day }, or null when the text is empty,
// written another way or names no day of the calendar (2026-02-30).
export function parseCalendarDate(text) {
  const match = CALENDAR_DATE.exec(text ?? '');
  if (!match) return null;
  const [year, month, day] = match.slice(1).map(Number);
  // Arithmetic rather than a Date: an import checks thousands of dates at once.
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return null;
  return { year, month, day };
}

const twoDigits = (number) => String(number).padStart(2, '0');

// { year, month, day } as YYYY-MM-DD.
export function calendarDateText({ year, month, day }) {
  return `${String(year).padStart(4, '0')}-${twoDigits(month)}-${twoDigits(day)}`;
}

const dayFormatters = new Map();

function dayFormatterFor(timeZone) {
  let formatter = dayFormatters.get(timeZone);
  if (!formatter) {
    formatter = new Intl.DateTimeFormat('en-US', { timeZone, year: 'numeric', month: 'numeric', day: 'numeric' });
    dayFormatters.set(timeZone, formatter);
  }
  return formatter;
}

// The date the zone's clocks show at an instant (milliseconds since the epoch).
export function localDate(instant, timeZone) {
  const parts = {};
  for (const { type, value } of dayFormatterFor(timeZone).formatToParts(instant)) {
    if (type !== 'literal') parts[type] = Number(value);
  }
  return { year: parts.year, month: parts.month, day: parts.day };
}

const UTC_TIMESTAMP = /^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2}) UTC$/;

// The day an imported "YYYY-MM-DD HH:MM:SS UTC" instant fell on where the user is, as
// YYYY-MM-DD: a review saved late in the evening west of UTC belongs to that evening's day. Any
// other text keeps its leading date part, as it was written.
export function importedDate(text, timeZone = localTimeZone()) {
  const match = UTC_TIMESTAMP.exec(text);
  if (!match) return text.split(' ')[0];
  const [year, month, day, hours, minutes, seconds] = match.slice(1).map(Number);
  const instant = utcMidnight(year, month, day).getTime() + ((hours * 60 + minutes) * 60 + seconds) * 1000;
  return calendarDateText(localDate(instant, timeZone));
}

// Today as YYYY-MM-DD where the user is: the default date of a new entry. In the machine's
// own zone (no `timeZone`) the clock's local date is read without Intl: a collection page asks
// for it as it is first drawn, and the first Intl object of a page costs tens of milliseconds.
export function todayLocalISO(now = Date.now(), timeZone) {
  if (timeZone !== undefined) return calendarDateText(localDate(now, timeZone));
  const date = new Date(now);
  return calendarDateText({ year: date.getFullYear(), month: date.getMonth() + 1, day: date.getDate() });
}

const MONTH_NAMES = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

// A stored date for reading, like "Dec 10, 2026" (the English short form, written out here
// rather than through Intl for the reason above: every card shows one); '' for none. A text
// that names no day is shown as written rather than guessed at.
export function formatDate(text) {
  if (!text) return '';
  const date = parseCalendarDate(text);
  if (!date) return String(text);
  return `${MONTH_NAMES[date.month - 1]} ${date.day}, ${date.year}`;
}
