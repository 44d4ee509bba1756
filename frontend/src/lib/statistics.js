// The Statistics page's figures, computed from the stored lists. Only finished entries count
// (isFinished), never a sample. A stored date is filed under the year and month it names, in
// every zone. A list is read once into its counted entries, filed by year, and each function
// walks those once, so 15,000 entries stay well within a render.
import { MONTH_LABELS } from './calendar.js';
import { countText } from './countText.js';
import { parseCalendarDate } from './dates.js';
import { ENTRY_KINDS } from './entryKinds.js';
import { ratingToNumber } from './ratings.js';
import { isFinished } from './shelves.js';
import { tagsOf } from './tags.js';

const TOP_CREATORS = 5;
const TOP_RATED = 3;
const TOP_TAGS = 10;

function kindOf(type) {
  const kind = ENTRY_KINDS[type];
  if (!kind) throw new Error(`Unknown entry type "${type}": expected "book" or "movie"`);
  return kind;
}

// Whole days since 1970-01-01 by calendar arithmetic alone, so no zone or Date quirk (years
// below 100) can move a day.
function dayNumber({ year, month, day }) {
  const shifted = month <= 2 ? year - 1 : year;
  const era = Math.floor(shifted / 400);
  const yearOfEra = shifted - era * 400;
  const dayOfYear = Math.floor((153 * ((month + 9) % 12) + 2) / 5) + day - 1;
  const dayOfEra = yearOfEra * 365 + Math.floor(yearOfEra / 4) - Math.floor(yearOfEra / 100) + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// The day a stored date names, with its day number and its text (the one way a day is written),
// or null for an empty text or one that names no day. A list repeats a few thousand dates over
// its entries: `seen` keeps each text's day, so each is parsed once.
function calendarDay(text, seen) {
  if (!text) return null;
  let parsed = seen.get(text);
  if (parsed === undefined) {
    const date = parseCalendarDate(text);
    parsed = date && { year: date.year, month: date.month, day: date.day, number: dayNumber(date), text };
    seen.set(text, parsed);
  }
  return parsed;
}

// Names as people type them: "  Ada   Park" and "ada park" are one person.
const tidyName = (name) => String(name ?? '').trim().replace(/\s+/g, ' ');
const nameKey = (name) => tidyName(name).toLowerCase();

const byCountThenName = (a, b) => b.count - a.count || a.name.localeCompare(b.name);

// "4.5", "4" (no ".0"): averages and ratings as the page writes them.
const oneDecimal = (value) => String(Math.round(value * 10) / 10);

// A loaded rating is already a number; only a text one needs reading.
const ratingOf = (rating) => (Number.isFinite(rating) ? rating : ratingToNumber(rating));

// A list's finished entries that are no samples, each with its calendarDay (or null) and its
// rating as a number up to the kind's scale (0: not rated), all of them and by year.
function countedEntries(entries, type) {
  const { dateField, scale } = kindOf(type);
  const all = [];
  const byYear = new Map();
  const days = new Map();
  for (const entry of entries) {
    if (entry.sample === true || !isFinished(entry)) continue;
    const date = calendarDay(entry[dateField], days);
    const counted = { entry, date, rating: Math.min(ratingOf(entry.my_rating), scale) };
    all.push(counted);
    if (!date) continue;
    const ofYear = byYear.get(date.year);
    if (ofYear) ofYear.push(counted);
    else byYear.set(date.year, [counted]);
  }
  return { all, byYear };
}

// The page asks for several figures of the same lists per render. Its lists are replaced when
// they change, never changed in place, so a list seen before is read from what was kept of it.
const countedLists = { book: new WeakMap(), movie: new WeakMap() };

const NO_ENTRIES = [];

function countedListOf(entries, type) {
  const list = entries ?? NO_ENTRIES;
  const kept = countedLists[kindOf(type).type];
  let counted = kept.get(list);
  if (!counted) {
    counted = countedEntries(list, type);
    kept.set(list, counted);
  }
  return counted;
}

// Calls visit(entry, date, rating, type) for each counted entry: with a year, those dated in
// that year; with null, all of them, undated ones too.
function forEachCounted(entries, type, year, visit) {
  const { all, byYear } = countedListOf(entries, type);
  const chosen = year === null ? all : (byYear.get(year) ?? NO_ENTRIES);
  for (const { entry, date, rating } of chosen) visit(entry, date, rating, type);
}

function forEachCountedOfBoth(books, movies, year, visit) {
  forEachCounted(books, 'book', year, visit);
  forEachCounted(movies, 'movie', year, visit);
}

// Counts under case- and space-insensitive names, each shown as first written; `fields` gives
// a new name's other members.
function nameTally(fields = () => ({})) {
  const byKey = new Map();
  // The same spelling comes back entry after entry: its item is found without tidying it again.
  const bySpelling = new Map();
  const itemOf = (name) => {
    const key = nameKey(name);
    if (!key) return null;
    let item = byKey.get(key);
    if (!item) {
      item = { name: tidyName(name), count: 0, ...fields() };
      byKey.set(key, item);
    }
    return item;
  };
  return {
    add(name) {
      let item = bySpelling.get(name);
      if (item === undefined) {
        item = itemOf(name);
        bySpelling.set(name, item);
      }
      if (item) item.count += 1;
      return item;
    },
    items: () => [...byKey.values()],
  };
}

export function statisticsYears(books, movies, currentYear) {
  const years = new Set([
    currentYear,
    ...countedListOf(books, 'book').byYear.keys(),
    ...countedListOf(movies, 'movie').byYear.keys(),
  ]);
  return [...years].sort((a, b) => b - a);
}

// The longest stretch between two consecutive dated entries, from their distinct days.
function longestGap(dayTexts, datedCount) {
  if (datedCount < 2) return null;
  const days = Float64Array.from(dayTexts.keys()).sort();
  let longest = { days: 0, fromDay: days[0], toDay: days[0] };
  for (let index = 1; index < days.length; index += 1) {
    const gap = days[index] - days[index - 1];
    if (gap > longest.days) longest = { days: gap, fromDay: days[index - 1], toDay: days[index] };
  }
  return { days: longest.days, from: dayTexts.get(longest.fromDay), to: dayTexts.get(longest.toDay) };
}

function busiestOf(monthCounts) {
  let busiest = null;
  for (const [index, count] of monthCounts) {
    if (!busiest || count > busiest.count || (count === busiest.count && index < busiest.index))
      busiest = { index, count };
  }
  if (!busiest) return null;
  const year = Math.floor(busiest.index / 12);
  return { year, month: busiest.index - year * 12 + 1, count: busiest.count };
}

function perMonthOf(year, monthCounts, yearCounts) {
  if (year === null)
    return [...yearCounts].sort(([a], [b]) => a - b).map(([countedYear, count]) => ({ year: countedYear, count }));
  const months = new Array(12).fill(0);
  for (const [index, count] of monthCounts) months[index - year * 12] = count;
  return months;
}

function averageText(sum, rated, scale) {
  return rated === 0 ? 'Not rated' : `${oneDecimal(sum / rated)}/${scale}`;
}

// The bar a rating counts under: the nearest step of the kind's scale (a rating written by hand
// between two steps, or above the scale, still counts).
function ratingBar(rating, scale, step) {
  return Math.min(scale, Math.max(step, Math.round(rating / step) * step));
}

// One bar per whole star or point, and per half star as well once a rating is a half: a journal
// rated in whole stars keeps its five bars.
function ratingBars(counts, scale) {
  const width = [...counts.keys()].some((bar) => !Number.isInteger(bar)) ? 0.5 : 1;
  const bars = [];
  for (let rating = width; rating <= scale; rating += width) bars.push({ rating, count: counts.get(rating) ?? 0 });
  return bars;
}

export function kindFigures(entries, type, year) {
  const { creatorField, scale, step } = kindOf(type);
  const ratingCounts = new Map();
  const monthCounts = new Map();
  const yearCounts = new Map();
  const dayTexts = new Map();
  const creators = nameTally();
  let count = 0;
  let notRated = 0;
  let ratingSum = 0;
  let datedCount = 0;

  forEachCounted(entries, type, year, (entry, date, rating) => {
    count += 1;
    creators.add(entry[creatorField]);
    if (rating > 0) {
      ratingSum += rating;
      const bar = ratingBar(rating, scale, step);
      ratingCounts.set(bar, (ratingCounts.get(bar) ?? 0) + 1);
    } else notRated += 1;
    if (!date) return;
    datedCount += 1;
    const month = date.year * 12 + date.month - 1;
    monthCounts.set(month, (monthCounts.get(month) ?? 0) + 1);
    yearCounts.set(date.year, (yearCounts.get(date.year) ?? 0) + 1);
    dayTexts.set(date.number, date.text);
  });

  const rated = count - notRated;
  return {
    count,
    scale,
    perMonth: perMonthOf(year, monthCounts, yearCounts),
    ratings: ratingBars(ratingCounts, scale),
    notRated,
    average: rated === 0 ? null : ratingSum / rated,
    averageText: averageText(ratingSum, rated, scale),
    topCreators: creators.items().sort(byCountThenName).slice(0, TOP_CREATORS),
    busiestMonth: busiestOf(monthCounts),
    longestGap: longestGap(dayTexts, datedCount),
  };
}

// Whether candidate outranks holder: the higher share of its scale, then the later date.
const outranks = (candidate, holder) =>
  candidate.share > holder.share || (candidate.share === holder.share && candidate.date > holder.date);

function rankedEntry(entry, date, rating, type) {
  const { creatorField, scale } = ENTRY_KINDS[type];
  return {
    type,
    title: entry.title,
    creator: entry[creatorField] ?? '',
    rating,
    scale,
    share: rating / scale,
    date: date?.text ?? '',
  };
}

// A group's average: on the kind's scale when only one kind is rated in it, else as a share of
// each entry's own scale.
function groupAverageText(group) {
  if (group.rated === 0) return 'Not rated';
  const [onlyType, ...others] = group.ratedTypes;
  if (others.length > 0) return `${Math.round((group.shareSum / group.rated) * 100)}%`;
  return averageText(group.ratingSum, group.rated, ENTRY_KINDS[onlyType].scale);
}

// Entries counted and rated by the groups `namesOf(entry)` puts them in (who recommended it,
// its tags); `groups` gives each with its count, average and best rated entry.
function ratedGroupTally(namesOf) {
  const groups = nameTally(() => ({ rated: 0, shareSum: 0, ratingSum: 0, ratedTypes: new Set(), best: null }));
  return {
    add(entry, date, rating, type) {
      for (const name of namesOf(entry)) {
        const group = groups.add(name);
        if (!group || rating <= 0) continue;
        const candidate = rankedEntry(entry, date, rating, type);
        group.rated += 1;
        group.shareSum += candidate.share;
        group.ratingSum += rating;
        group.ratedTypes.add(type);
        if (!group.best || outranks(candidate, group.best)) group.best = candidate;
      }
    },
    groups: () =>
      groups.items().map((group) => ({
        name: group.name,
        count: group.count,
        average: group.rated === 0 ? null : group.shareSum / group.rated,
        averageText: groupAverageText(group),
        best: group.best && { type: group.best.type, title: group.best.title, rating: group.best.rating },
      })),
  };
}

// Whose recommendations were loved; `ranked` gives them best loved first.
function recommenderTally() {
  const people = ratedGroupTally((entry) => [entry.recommended_by]);
  return {
    add: people.add,
    ranked: () => people.groups().sort((a, b) => (b.average ?? -1) - (a.average ?? -1) || byCountThenName(a, b)),
  };
}

export function recommenders(books, movies, { minimum = 2 } = {}) {
  const people = recommenderTally();
  forEachCountedOfBoth(books, movies, null, people.add);
  return people.ranked().filter((person) => person.count >= minimum);
}

// The most used tags of the finished entries (of `year`, or all time for null), each with the
// average rating of its rated entries.
export function tagFigures(books, movies, year) {
  const tags = ratedGroupTally(tagsOf);
  forEachCountedOfBoth(books, movies, year, tags.add);
  return tags.groups().sort(byCountThenName).slice(0, TOP_TAGS);
}

export function goalPace({ goal, done, year, today, type = 'book' }) {
  const todayDate = parseCalendarDate(today);
  if (!todayDate) throw new Error(`The goal's pace needs today's date as YYYY-MM-DD, not "${today}"`);
  const noun = kindOf(type).type;
  const target = Number(goal);
  if (!Number.isFinite(target) || target <= 0)
    return { goal: 0, done, expected: 0, state: 'none', text: countText(done, noun) };

  const firstDay = dayNumber({ year, month: 1, day: 1 });
  const yearLength = dayNumber({ year: year + 1, month: 1, day: 1 }) - firstDay;
  const elapsedDays = Math.min(Math.max(dayNumber(todayDate) - firstDay + 1, 0), yearLength);
  const expected = Math.round(((target * elapsedDays) / yearLength) * 10) / 10;
  const progress = `${done} of ${countText(target, noun)}`;
  if (done >= target) return { goal: target, done, expected, state: 'reached', text: `${progress}: goal reached` };

  const lead = Math.round(done - expected);
  if (lead > 0) return { goal: target, done, expected, state: 'ahead', text: `${progress}: ${lead} ahead of pace` };
  if (lead < 0) return { goal: target, done, expected, state: 'behind', text: `${progress}: ${-lead} behind pace` };
  return { goal: target, done, expected, state: 'on pace', text: `${progress}: on pace` };
}

// The best rated entries, kept as a short sorted list as entries come.
function topRatedList() {
  const top = [];
  return {
    add(entry, date, rating, type) {
      if (rating <= 0) return;
      const candidate = rankedEntry(entry, date, rating, type);
      const at = top.findIndex((holder) => outranks(candidate, holder));
      if (at === -1) top.push(candidate);
      else top.splice(at, 0, candidate);
      if (top.length > TOP_RATED) top.pop();
    },
    entries: () => top.map(({ type, title, creator, rating, scale }) => ({ type, title, creator, rating, scale })),
  };
}

export function yearInReview(books, movies, year) {
  const counts = { book: 0, movie: 0 };
  const topRated = topRatedList();
  const people = recommenderTally();
  forEachCountedOfBoth(books, movies, year, (entry, date, rating, type) => {
    counts[type] += 1;
    topRated.add(entry, date, rating, type);
    people.add(entry, date, rating, type);
  });
  // The best loved of those who gave two entries or more in the year, else of those who gave one.
  const ranked = people.ranked();
  const top = ranked.find((person) => person.count >= 2) ?? ranked[0];
  return {
    year,
    books: counts.book,
    movies: counts.movie,
    topRated: topRated.entries(),
    topRecommender: top ? { name: top.name, count: top.count, averageText: top.averageText } : null,
  };
}

function kindLine(figures, label, creatorsLabel) {
  const parts = [`${label}: ${figures.count}`];
  if (figures.average !== null) parts.push(`average rating ${figures.averageText}`);
  if (figures.topCreators.length > 0)
    parts.push(`${creatorsLabel}: ${figures.topCreators.map(({ name, count }) => `${name} (${count})`).join(', ')}`);
  if (figures.busiestMonth)
    parts.push(`busiest month ${MONTH_LABELS[figures.busiestMonth.month - 1]} (${figures.busiestMonth.count})`);
  return parts.join('; ');
}

export function yearPrompt(books, movies, year) {
  const review = yearInReview(books, movies, year);
  const lines = [
    `Tell me about my reading and watching in ${year}`,
    kindLine(kindFigures(books, 'book', year), 'Books read', 'most read authors'),
    kindLine(kindFigures(movies, 'movie', year), 'Movies watched', 'most watched directors'),
  ];
  if (review.topRated.length > 0) {
    const titles = review.topRated.map(({ title, creator, rating, scale }) =>
      creator ? `${title} by ${creator} (${rating}/${scale})` : `${title} (${rating}/${scale})`,
    );
    lines.push(`Top rated: ${titles.join('; ')}`);
  }
  if (review.topRecommender) {
    const { name, count, averageText: average } = review.topRecommender;
    lines.push(`Top recommender: ${name} (${countText(count, 'recommendation')}, ${average})`);
  }
  return lines.join('\n');
}
