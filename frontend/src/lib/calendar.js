// Calendar arithmetic of the activity views. Every function takes "now" and an IANA time zone,
// so the views can be computed for any moment and place, not only the machine's own. A stored
// date is filed under the day, month and year it names, whatever the zone; only today depends
// on the zone.
import { calendarDateText, localDate, parseCalendarDate } from './dates.js';
import { isFinished } from './shelves.js';

export const MONTH_LABELS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
export const WEEKDAY_LABELS = ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun'];

const WINDOW_DAYS = 30;
const MONTH_COUNT = 12;
const DAY_MS = 86400000;

export const YEARS_MIN = 1;
export const YEARS_MAX = 20;

// Calendar dates as whole days since 1970-01-01, so stepping by days is plain addition.
function dayNumber({ year, month, day }) {
  return Math.floor(Date.UTC(year, month - 1, day) / DAY_MS);
}

function dateOfDayNumber(number) {
  const date = new Date(number * DAY_MS);
  return { year: date.getUTCFullYear(), month: date.getUTCMonth() + 1, day: date.getUTCDate() };
}

// 0 for Monday up to 6 for Sunday.
function mondayIndex(number) {
  return (new Date(number * DAY_MS).getUTCDay() + 6) % 7;
}

// Counts one more book or movie under the key of a map of { books, movies, entries } and keeps
// the entry's { type, id, title } in `entries`, for the titles a cell lists.
function countUnder(table, key, kind, entry) {
  let counts = table.get(key);
  if (!counts) {
    counts = { books: 0, movies: 0, entries: [] };
    table.set(key, counts);
  }
  counts[kind] += 1;
  counts.entries.push(entry);
}

// Calls visit(text, date, kind, entry) for every finished book and movie whose date names a
// day, books first, each in list order. An entry on another shelf (reading, want to read, did
// not finish, watchlist) is no activity; an empty date or one written another way counts
// nowhere.
function forEachDated(books, movies, visit) {
  const visitAll = (entries, field, kind, type) => {
    for (const entry of entries) {
      const date = parseCalendarDate(entry[field]);
      if (date && isFinished(entry)) visit(entry[field], date, kind, { type, id: entry.id, title: entry.title });
    }
  };
  visitAll(books, 'date_finished', 'books', 'book');
  visitAll(movies, 'date_watched', 'movies', 'movie');
}

// The books and movies under each YYYY-MM-DD date: their numbers and the entries.
export function buildActivity(books, movies) {
  const activity = new Map();
  forEachDated(books, movies, (text, date, kind, entry) => countUnder(activity, text, kind, entry));
  return activity;
}

// The cells of the 30-day view, Monday to Sunday rows from the week of the window's first day
// to the week of today, today being the zone's date at `now`. Each cell is keyed by its date.
export function buildDayGrid(now, timeZone, activity) {
  const today = dayNumber(localDate(now, timeZone));
  const windowStart = today - (WINDOW_DAYS - 1);
  const first = windowStart - mondayIndex(windowStart);
  const last = today + (6 - mondayIndex(today));

  const cells = [];
  for (let number = first; number <= last; number += 1) {
    const date = dateOfDayNumber(number);
    const key = calendarDateText(date);
    const counts = activity.get(key);
    cells.push({
      day: date.day,
      monthLabel: date.day === 1 ? MONTH_LABELS[date.month - 1] : null,
      key,
      outside: number < windowStart || number > today,
      today: number === today,
      books: counts ? counts.books : 0,
      movies: counts ? counts.movies : 0,
      entries: counts ? counts.entries : [],
    });
  }
  return cells;
}

// "📚" once per book and then "🍿" once per movie, at most two of each.
export function cellEmojis(cell) {
  return '📚'.repeat(Math.min(cell.books, 2)) + '🍿'.repeat(Math.min(cell.movies, 2));
}

// Counts per month (as year * 12 + month - 1) and per year.
function tallyByPeriod(books, movies) {
  const months = new Map();
  const years = new Map();
  forEachDated(books, movies, (text, date, kind, entry) => {
    countUnder(months, date.year * 12 + date.month - 1, kind, entry);
    countUnder(years, date.year, kind, entry);
  });
  return { months, years };
}

const NO_COUNTS = { books: 0, movies: 0, entries: [] };

// The twelve months up to the current local month, oldest first, labelled like "Dec 2025", each
// with its counts and entries.
export function buildMonthCards(now, timeZone, books, movies) {
  const { year, month } = localDate(now, timeZone);
  const { months } = tallyByPeriod(books, movies);
  const current = year * 12 + month - 1;
  const cards = [];
  for (let back = MONTH_COUNT - 1; back >= 0; back -= 1) {
    const index = current - back;
    const counts = months.get(index) ?? NO_COUNTS;
    const cardYear = Math.floor(index / 12);
    cards.push({
      label: `${MONTH_LABELS[index - cardYear * 12]} ${cardYear}`,
      books: counts.books,
      movies: counts.movies,
      entries: counts.entries,
    });
  }
  return cards;
}

// `count` years from the current local year back, newest first.
export function buildYearCards(now, timeZone, books, movies, count) {
  const { year } = localDate(now, timeZone);
  const { years } = tallyByPeriod(books, movies);
  const cards = [];
  for (let back = 0; back < count; back += 1) {
    const counts = years.get(year - back) ?? NO_COUNTS;
    cards.push({ year: year - back, books: counts.books, movies: counts.movies });
  }
  return cards;
}

// The count a typed years field asks for: the whole number it begins with (a fraction is cut
// off) held within the field's bounds, so that a typed 100000 can't stall the page drawing that
// many cards; null while the field holds no number, as when it has just been emptied.
export function parseYears(text) {
  const typed = Number.parseInt(text, 10);
  if (Number.isNaN(typed)) return null;
  return Math.min(Math.max(typed, YEARS_MIN), YEARS_MAX);
}
