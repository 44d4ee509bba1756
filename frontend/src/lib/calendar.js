// Calendar arithmetic of the activity views. Every function takes "now" and an IANA time zone,
// so the views can be computed for any moment and place, not only the machine's own.

export const MONTH_LABELS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
export const WEEKDAY_LABELS = ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun'];

const WINDOW_DAYS = 30;
const MONTH_COUNT = 12;
const DAY_MS = 86400000;

export const YEARS_MIN = 1;
export const YEARS_MAX = 20;

// The machine's own zone, for the page.
export function localTimeZone() {
  return Intl.DateTimeFormat().resolvedOptions().timeZone;
}

const formatters = new Map();

function formatterFor(timeZone) {
  let formatter = formatters.get(timeZone);
  if (!formatter) {
    formatter = new Intl.DateTimeFormat('en-US', {
      timeZone,
      hourCycle: 'h23',
      year: 'numeric',
      month: 'numeric',
      day: 'numeric',
      hour: 'numeric',
      minute: 'numeric',
      second: 'numeric',
    });
    formatters.set(timeZone, formatter);
  }
  return formatter;
}

// The wall-clock reading of an instant in the zone; month counts from 0 as in Date.
export function localParts(instant, timeZone) {
  const parts = {};
  for (const { type, value } of formatterFor(timeZone).formatToParts(instant)) {
    if (type !== 'literal') parts[type] = Number(value);
  }
  return {
    year: parts.year,
    month: parts.month - 1,
    day: parts.day,
    hour: parts.hour,
    minute: parts.minute,
    second: parts.second,
    millisecond: new Date(instant).getUTCMilliseconds(),
  };
}

function wallClockAsUtc(parts) {
  return Date.UTC(parts.year, parts.month, parts.day, parts.hour, parts.minute, parts.second, parts.millisecond);
}

// The instant at which the zone's clocks read `parts`. Two rounds settle the zone's offset,
// also on the days its clocks change.
function instantOf(parts, timeZone) {
  const target = wallClockAsUtc(parts);
  let instant = target;
  for (let round = 0; round < 2; round += 1) {
    instant = target - (wallClockAsUtc(localParts(instant, timeZone)) - instant);
  }
  return instant;
}

// Calendar dates as whole days since 1970-01-01, so stepping by days is plain addition.
function dayNumber(year, month, day) {
  return Math.floor(Date.UTC(year, month, day) / DAY_MS);
}

function dateOfDayNumber(number) {
  const date = new Date(number * DAY_MS);
  return { year: date.getUTCFullYear(), month: date.getUTCMonth(), day: date.getUTCDate() };
}

// 0 for Monday up to 6 for Sunday.
function mondayIndex(number) {
  return (new Date(number * DAY_MS).getUTCDay() + 6) % 7;
}

function utcDateKey(instant) {
  return new Date(instant).toISOString().slice(0, 10);
}

// Counts one more book or movie under the key of a map of { books, movies } counts.
function countUnder(table, key, kind) {
  let counts = table.get(key);
  if (!counts) {
    counts = { books: 0, movies: 0 };
    table.set(key, counts);
  }
  counts[kind] += 1;
}

// The number of books and movies under each date text, as stored; empty dates count nowhere.
export function buildActivity(books, movies) {
  const activity = new Map();
  for (const book of books) if (book.date_finished) countUnder(activity, book.date_finished, 'books');
  for (const movie of movies) if (movie.date_watched) countUnder(activity, movie.date_watched, 'movies');
  return activity;
}

// The cells of the 30-day view, Monday to Sunday rows from the week of the window's first day
// to the week of today. A cell stands for its local day at the current local time of day: its
// day number and month label follow the local date, its key (and so its activity and the
// today mark) the UTC date of that instant.
export function buildDayGrid(now, timeZone, activity) {
  const clock = localParts(now, timeZone);
  const today = dayNumber(clock.year, clock.month, clock.day);
  const windowStart = today - (WINDOW_DAYS - 1);
  const first = windowStart - mondayIndex(windowStart);
  const last = today + (6 - mondayIndex(today));
  const todayKey = utcDateKey(now);

  const cells = [];
  for (let number = first; number <= last; number += 1) {
    const date = dateOfDayNumber(number);
    const key = utcDateKey(instantOf({ ...clock, ...date }, timeZone));
    const counts = activity.get(key);
    cells.push({
      day: date.day,
      monthLabel: date.day === 1 ? MONTH_LABELS[date.month] : null,
      key,
      outside: number < windowStart || number > today,
      today: key === todayKey,
      books: counts ? counts.books : 0,
      movies: counts ? counts.movies : 0,
    });
  }
  return cells;
}

// "📚" once per book and then "🍿" once per movie, at most two of each.
export function cellEmojis(cell) {
  return '📚'.repeat(Math.min(cell.books, 2)) + '🍿'.repeat(Math.min(cell.movies, 2));
}

// The local year and month of a stored date text read as a date-time (a bare YYYY-MM-DD is
// midnight UTC), or null when it is empty or can't be read.
function localMonthOf(text, timeZone) {
  if (!text) return null;
  const instant = new Date(text).getTime();
  if (Number.isNaN(instant)) return null;
  const { year, month } = localParts(instant, timeZone);
  return { year, month };
}

// Counts per local month and per local year, each entry's date read once.
function tallyByPeriod(books, movies, timeZone) {
  const months = new Map();
  const years = new Map();
  const tally = (entries, field, kind) => {
    for (const entry of entries) {
      const period = localMonthOf(entry[field], timeZone);
      if (!period) continue;
      countUnder(months, period.year * 12 + period.month, kind);
      countUnder(years, period.year, kind);
    }
  };
  tally(books, 'date_finished', 'books');
  tally(movies, 'date_watched', 'movies');
  return { months, years };
}

const NO_COUNTS = { books: 0, movies: 0 };

// The twelve months up to the current local month, oldest first, labelled like "Dec 2025".
export function buildMonthCards(now, timeZone, books, movies) {
  const { year, month } = localParts(now, timeZone);
  const { months } = tallyByPeriod(books, movies, timeZone);
  const current = year * 12 + month;
  const cards = [];
  for (let back = MONTH_COUNT - 1; back >= 0; back -= 1) {
    const index = current - back;
    const counts = months.get(index) ?? NO_COUNTS;
    const cardYear = Math.floor(index / 12);
    cards.push({
      label: `${MONTH_LABELS[index - cardYear * 12]} ${cardYear}`,
      books: counts.books,
      movies: counts.movies,
    });
  }
  return cards;
}

// `count` years from the current local year back, newest first.
export function buildYearCards(now, timeZone, books, movies, count) {
  const { year } = localParts(now, timeZone);
  const { years } = tallyByPeriod(books, movies, timeZone);
  const cards = [];
  for (let back = 0; back < count; back += 1) {
    const counts = years.get(year - back) ?? NO_COUNTS;
    cards.push({ year: year - back, books: counts.books, movies: counts.movies });
  }
  return cards;
}

// The years field's text as a count: the whole number it begins with (a fraction is cut off),
// 1 for an empty field or 0, and held within the field's bounds, so that a typed 100000 can't
// stall the page drawing that many cards.
export function parseYears(text) {
  const typed = Number.parseInt(text, 10);
  if (!typed) return YEARS_MIN;
  return Math.min(Math.max(typed, YEARS_MIN), YEARS_MAX);
}
