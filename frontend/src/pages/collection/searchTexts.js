// What the search box looks through, lower-cased: title, creator, recommended by, tags, and the notes
// and reaction of the entry's log. Made once per entry and log, so a keystroke costs only the
// scan, and made ahead in small steps once a page is drawn (prepareSearchTexts).
import { parseNotesFromLog, parseReactionFromLog } from '../../lib/entryLogs.js';
import { tagsOf } from '../../lib/tags.js';

const NO_LOGS = {};
// Entries made ready in one step of prepareSearchTexts: a few milliseconds' work.
const STEP_ENTRIES = 250;

const logOf = (entry, logs) =>
  entry.summary_path && Object.hasOwn(logs, entry.summary_path) ? logs[entry.summary_path] : '';

// One field per line: a typed search holds no line end, so no match runs from one field into
// the next.
function searchText(entry, creatorField, log) {
  return [
    entry.title,
    entry[creatorField],
    entry.recommended_by,
    ...tagsOf(entry),
    parseNotesFromLog(log),
    parseReactionFromLog(log),
  ]
    .map((value) => String(value ?? ''))
    .join('\n')
    .toLowerCase();
}

// By entry: an edited entry is a new object and an edited log a new text, so a stored text is
// right as long as both are the ones it was made from.
const entryTexts = new WeakMap();

function entryText(entry, creatorField, logs) {
  const log = logOf(entry, logs);
  const known = entryTexts.get(entry);
  if (known?.creatorField === creatorField && known.log === log) return known.text;
  const text = searchText(entry, creatorField, log);
  entryTexts.set(entry, { creatorField, log, text });
  return text;
}

// By list: the texts in the list's order, for every keystroke on the same list and logs.
const listTexts = new WeakMap();

export function searchTexts(entries, creatorField, logs = NO_LOGS) {
  const known = listTexts.get(entries);
  if (known?.creatorField === creatorField && known.logs === logs) return known.texts;
  const texts = entries.map((entry) => entryText(entry, creatorField, logs));
  listTexts.set(entries, { creatorField, logs, texts });
  return texts;
}

// Makes the texts of `entries` a step at a time, each step on a timer of its own so that typing
// and drawing go on between them; returns the function that stops it.
export function prepareSearchTexts(entries, creatorField, logs = NO_LOGS) {
  let next = 0;
  let timer;
  const step = () => {
    const end = Math.min(next + STEP_ENTRIES, entries.length);
    for (; next < end; next += 1) entryText(entries[next], creatorField, logs);
    if (next < entries.length) timer = setTimeout(step);
  };
  timer = setTimeout(step);
  return () => clearTimeout(timer);
}
