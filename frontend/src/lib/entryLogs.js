// Entry logs: the markdown text kept for each entry, its path, and the notes read back from it.
import { ENTRY_KINDS } from './entryKinds.js';

const LOG_EXTENSION = '.md';
const NOTES_HEADING = '## Notes\n';
const NEXT_SECTION = '\n## ';
const EDGE_WHITE_SPACE = /^[ \t\r\n]+|[ \t\r\n]+$/g;

// Lower case, every run of characters other than a-z and 0-9 as one underscore, no trailing
// underscores: "Night & Day!" gives "night_day".
export function slugify(title) {
  return String(title ?? '')
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '_')
    .replace(/_+$/, '');
}

// The path the title alone gives, e.g. "logs/books/the_quiet_year.md".
export function logPathFor(type, title) {
  return `${ENTRY_KINDS[type].logFolder}${slugify(title)}${LOG_EXTENSION}`;
}

// The title's path, or, when another entry or another entry's log already has it, the first
// free one with "-2", "-3", ... before ".md". A slug never holds "-", so a numbered path can't
// be some other title's own path. `taken` is a set of paths that are spoken for meanwhile.
export function freeLogPath(type, title, { entries = [], logs = {}, id, taken = new Set() }) {
  const usedByOther = (path) =>
    Object.hasOwn(logs, path) ||
    taken.has(path) ||
    entries.some((entry) => entry.id !== id && entry.summary_path === path);
  const base = logPathFor(type, title).slice(0, -LOG_EXTENSION.length);
  let path = `${base}${LOG_EXTENSION}`;
  for (let number = 2; usedByOther(path); number += 1) path = `${base}-${number}${LOG_EXTENSION}`;
  return path;
}

// The entry's log: heading, date, rating, notes ("(none)" when empty), reaction; lines joined
// by line feeds with none after the last.
export function composeLog(type, entry, reaction) {
  const kind = ENTRY_KINDS[type];
  const notes = entry.notes ? entry.notes : '(none)';
  return [
    `# ${entry.title} – ${entry[kind.creatorField] ?? ''}`,
    `- ${kind.logDateLabel}: ${entry[kind.dateField] ?? ''}`,
    `- Rating: ${entry.my_rating}/${kind.scale}`,
    '',
    '## Notes',
    notes,
    '',
    '## Reaction',
    reaction,
  ].join('\n');
}

// The text between "## Notes" and the next "## " section (or the end), without white space at
// either end; the empty text when the log or its Notes section is missing.
export function parseNotesFromLog(logContent) {
  if (!logContent) return '';
  const heading = logContent.indexOf(NOTES_HEADING);
  if (heading < 0) return '';
  const start = heading + NOTES_HEADING.length;
  const next = logContent.indexOf(NEXT_SECTION, start);
  const end = next < 0 ? logContent.length : next;
  return logContent.slice(start, end).replace(EDGE_WHITE_SPACE, '');
}
