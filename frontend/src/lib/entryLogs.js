// Entry logs: the markdown text kept for each entry, its path, and the notes and reaction read
// back from it.
import { ENTRY_KINDS } from './entryKinds.js';
import { REACTION_FALLBACK } from './reaction.js';
import { isRated } from './ratings.js';
import { shelfOf } from './shelves.js';

const LOG_EXTENSION = '.md';
const NO_NOTES = '(none)';
const REACTION_HEADING = '## Reaction';

// A log name before its number and extension holds at most this many UTF-8 bytes, so that the
// file name, "-<number>.md" included, stays far below the 255 bytes that common file systems
// allow (and below the 143 of an encrypted home folder).
const LOG_NAME_BYTES = 120;
// The name of a log whose title leaves no letter or digit, numbered like any other.
const FALLBACK_LOG_NAME = 'entry';

// Characters that only change how the one before them is drawn (variation selectors, the
// enclosing marks of keycaps): they are dropped, so an emoji's selector is not kept as a name.
const PRESENTATION_MARKS = /[\uFE00-\uFE0F\u{E0100}-\u{E01EF}\p{Me}]/gu;
// Letters that are drawn as nothing (the Hangul fillers): they count as spaces.
const BLANK_LETTERS = /[\u115F\u1160\u3164\uFFA0]/g;
// Combining marks with no letter or digit before them to belong to.
const LOOSE_MARKS = /(^|[^\p{L}\p{M}\p{N}])\p{M}+/gu;
const NOT_NAME = /[^\p{L}\p{M}\p{N}]+/gu;
const ASCII_ONLY = /^[\u0000-\u007f]*$/;

// Lower case, every run of characters other than letters (with their combining marks) and
// digits of any script as one underscore, no trailing underscores: "Night & Day!" gives
// "night_day", "Amélie" gives "amélie", "שלום עולם" gives "שלום_עולם". For a title in plain
// ASCII this is the rule of old: runs of characters other than a-z and 0-9 become "_". The
// text is taken in its composed form (NFC), so one title typed in two ways gives one slug.
export function slugify(title) {
  const text = String(title ?? '');
  // Plain ASCII takes that rule directly: the same slug at a fraction of the cost of the
  // Unicode classes, which an import of thousands of titles feels.
  if (ASCII_ONLY.test(text)) return text.toLowerCase().replace(/[^a-z0-9]+/g, '_').replace(/_+$/, '');
  return text
    .normalize('NFC')
    .toLowerCase()
    .replace(PRESENTATION_MARKS, '')
    .replace(BLANK_LETTERS, ' ')
    .replace(LOOSE_MARKS, '$1 ')
    .replace(NOT_NAME, '_')
    .replace(/_+$/, '');
}

function utf8Length(text) {
  let bytes = 0;
  for (const character of text) {
    const code = character.codePointAt(0);
    bytes += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
  }
  return bytes;
}

// The characters as a reader sees them (a letter with its marks is one), where the engine can
// tell them; else code points, which at least never splits a character's UTF-8 bytes.
function shownCharacters(text) {
  if (typeof Intl === 'object' && typeof Intl.Segmenter === 'function') {
    return Array.from(new Intl.Segmenter('und', { granularity: 'grapheme' }).segment(text), (part) => part.segment);
  }
  return Array.from(text);
}

// The longest start of `text` of whole characters that fits in `limit` UTF-8 bytes.
export function cutToBytes(text, limit) {
  if (utf8Length(text) <= limit) return text;
  let kept = '';
  let bytes = 0;
  for (const character of shownCharacters(text)) {
    const size = utf8Length(character);
    if (bytes + size > limit) break;
    kept += character;
    bytes += size;
  }
  return kept;
}

// The file name a title gives, without extension: its slug cut to a safe length, or "entry"
// when the title holds no letter or digit at all (spaces, punctuation, emoji).
export function logNameFor(title) {
  return cutToBytes(slugify(title), LOG_NAME_BYTES).replace(/_+$/, '') || FALLBACK_LOG_NAME;
}

// The path the title alone gives, e.g. "logs/books/the_quiet_year.md".
export function logPathFor(type, title) {
  return `${ENTRY_KINDS[type].logFolder}${logNameFor(title)}${LOG_EXTENSION}`;
}

// The title's path, or, when another entry or another entry's log already has it, the first
// free one with "-2", "-3", ... before ".md". A name never holds "-", so a numbered path can't
// be some other title's own path. `taken` is a set of paths that are spoken for meanwhile.
export function freeLogPath(type, title, { entries = [], logs = {}, id, taken = new Set() }) {
  const usedByOther = (path) =>
    Object.hasOwn(logs, path) ||
    taken.has(path) ||
    entries.some((entry) => entry.id !== id && entry.summary_path === path);
  return firstFreeNumbered(logBaseFor(type, title), usedByOther, 1).path;
}

function logBaseFor(type, title) {
  return logPathFor(type, title).slice(0, -LOG_EXTENSION.length);
}

// The path numbered `number` of a base: the bare path for 1, "-2", "-3", ... after it.
function numberedLogPath(base, number) {
  return number === 1 ? `${base}${LOG_EXTENSION}` : `${base}-${number}${LOG_EXTENSION}`;
}

function firstFreeNumbered(base, isUsed, fromNumber) {
  let number = fromNumber;
  while (isUsed(numberedLogPath(base, number))) number += 1;
  return { path: numberedLogPath(base, number), number };
}

// freeLogPath for many new entries at once, such as an import: `used` is the set of every path
// already spoken for (stored logs, stored entries' paths), built once by the caller, and each
// path handed out joins it. A title remembers the last number it was given, so a thousand
// entries of one title cost a thousand look-ups rather than half a million.
export function logPathReserver(used) {
  const lastNumbers = new Map();
  return function reserveLogPath(type, title) {
    const base = logBaseFor(type, title);
    const { path, number } = firstFreeNumbered(base, (candidate) => used.has(candidate), lastNumbers.get(base) ?? 1);
    lastNumbers.set(base, number);
    used.add(path);
    return path;
  };
}

// The entry's log: heading, date (the shelf for an entry not finished), rating ("Not rated"
// rather than a score of 0), notes ("(none)" when empty), reaction; lines joined by line feeds
// with none after the last.
export function composeLog(type, entry, reaction) {
  const kind = ENTRY_KINDS[type];
  const notes = entry.notes ? entry.notes : NO_NOTES;
  const shelf = shelfOf(entry, type);
  return [
    `# ${entry.title} – ${entry[kind.creatorField] ?? ''}`,
    shelf.finished ? `- ${kind.logDateLabel}: ${entry[kind.dateField] ?? ''}` : `- Shelf: ${shelf.label}`,
    `- Rating: ${isRated(entry.my_rating) ? `${entry.my_rating}/${kind.scale}` : 'Not rated'}`,
    '',
    '## Notes',
    notes,
    '',
    REACTION_HEADING,
    reaction,
  ].join('\n');
}

// The reaction as the log can hold it: the template's own section heading is the log's last
// "## Reaction" line, so a line of the AI's text that says just that is left out. Without it
// no text after the heading can look like the heading, and the notes, which end at the last
// one, are found whatever they hold. Its line ends are made LF, as the data server reads
// every log back anyway, so that none turns into such a line on the way.
export function reactionForLog(reaction) {
  return String(reaction)
    .split(/\r\n|\r|\n/)
    .filter((line) => line !== REACTION_HEADING)
    .join('\n');
}

// The template's head ends with the rating line, an empty line and "## Notes"; the line end is
// the one the log is written with (the template's LF, or CR LF where a whole log came with
// CR LF). Where no such head is found, the first "## Notes" line is the Notes heading.
const TEMPLATE_NOTES_HEADING = /\r?\n- Rating: [^\r\n]*(\r?\n)\1## Notes\1/;
const ANY_NOTES_HEADING = /## Notes(\r?\n)/;

// Where a log's parts lie: `notesStart` (after the Notes heading's line end, or null without a
// Notes section), `notesEnd`, and `reactionStart` (after the closing "## Reaction" heading's
// line end, or null when the log has no such section after its notes).
function logParts(log) {
  const heading = TEMPLATE_NOTES_HEADING.exec(log) ?? ANY_NOTES_HEADING.exec(log);
  const lineEnd = heading ? heading[1] : '\n';
  const notesStart = heading ? heading.index + heading[0].length : null;
  const from = notesStart ?? 0;
  // The template closes with an empty line, then "## Reaction", the log's last section: the
  // last such heading is the template's, and any before it belong to the notes.
  const closing = `${lineEnd}${lineEnd}${REACTION_HEADING}${lineEnd}`;
  const closingAt = log.lastIndexOf(closing);
  // The Notes heading's own line end may be the first one of the closing: empty notes.
  if (closingAt >= from - lineEnd.length && closingAt >= 0) {
    return { notesStart, notesEnd: Math.max(closingAt, from), reactionStart: closingAt + closing.length };
  }
  // A log not written by the template, without the empty line before "## Reaction".
  const bare = `${lineEnd}${REACTION_HEADING}${lineEnd}`;
  const bareAt = log.lastIndexOf(bare);
  if (bareAt >= from - lineEnd.length && bareAt >= 0) {
    return { notesStart, notesEnd: Math.max(bareAt, from), reactionStart: bareAt + bare.length };
  }
  return { notesStart, notesEnd: log.length, reactionStart: null };
}

// The notes of a log exactly as they were written: from the line after "## Notes" up to the
// empty line before the log's closing "## Reaction" section (or the end of a log that has
// none), so headings, a typed "## Reaction", blank lines and spaces inside them all come back.
// The template writes empty notes as "(none)", which therefore gives the empty text (notes that
// are literally "(none)" are written the same way and so read the same way; saved again, the
// log is unchanged). A log without a Notes section, and no log, give the empty text. Line ends
// come back as they are in the text given: the data server hands logs out with LF, and notes
// that hold CR LF (from an import, say) come back from a log composed here with their CR LF.
export function parseNotesFromLog(logContent) {
  if (!logContent) return '';
  const { notesStart, notesEnd } = logParts(logContent);
  if (notesStart === null) return '';
  const notes = logContent.slice(notesStart, notesEnd);
  return notes === NO_NOTES ? '' : notes;
}

// The log with its notes replaced and every byte around them kept ("(none)" for no notes, as
// the template writes them); a log without a Notes section gets one before its Reaction
// section, or after all it holds.
export function withNotes(logContent, notes) {
  const log = logContent ?? '';
  const { notesStart, notesEnd } = logParts(log);
  const text = notes === '' ? NO_NOTES : notes;
  if (notesStart !== null) return log.slice(0, notesStart) + text + log.slice(notesEnd);
  return `${log.slice(0, notesEnd)}\n\n## Notes\n${text}${log.slice(notesEnd)}`;
}

// The reaction of a log: the text after its closing "## Reaction" heading, or null when the
// log (or that section) is missing.
export function parseReactionFromLog(logContent) {
  if (!logContent) return null;
  const { reactionStart } = logParts(logContent);
  return reactionStart === null ? null : logContent.slice(reactionStart);
}

// Whether a reaction is still to be written: no log, no Reaction section, an empty one, or the
// placeholder stored when the AI could not be asked.
export function needsReaction(logContent) {
  const reaction = parseReactionFromLog(logContent);
  return reaction === null || reaction.trim() === '' || reaction.trim() === REACTION_FALLBACK;
}

// The log with its reaction replaced and every byte before it kept; a log without a Reaction
// section gets one after what it holds.
export function withReaction(logContent, reaction) {
  const log = logContent ?? '';
  const { reactionStart } = logParts(log);
  if (reactionStart !== null) return log.slice(0, reactionStart) + reaction;
  return `${log}\n\n${REACTION_HEADING}\n${reaction}`;
}
