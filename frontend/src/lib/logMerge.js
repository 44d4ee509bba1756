// An entry log merged with the conflict copy another computer wrote of it: keep this
// computer's, keep the other, or combine the two (this computer's log with the other's notes
// after its own).
import { isCopyNewer } from './conflictCopies.js';
import { needsReaction, parseNotesFromLog, parseReactionFromLog, withNotes, withReaction } from './entryLogs.js';

export const LOG_CHOICES = [
  { value: 'current', label: "Keep this computer's" },
  { value: 'other', label: 'Keep the other' },
  { value: 'combined', label: 'Combine' },
];

// Both sides' notes, each once: notes one side already holds whole add nothing, and notes that
// only go on from this computer's are taken as they are.
function combinedNotes(own, theirs) {
  if (own.includes(theirs)) return own;
  if (theirs.startsWith(own)) return theirs;
  return `${own}\n\n${theirs}`;
}

// This computer's log with the other's notes added after its own; the reaction stays this
// computer's unless it has none worth keeping and the other has one. There is only ever one
// Reaction section.
export function combineLogs(current, other) {
  if (current === null) return other;
  const own = parseNotesFromLog(current);
  const notes = combinedNotes(own, parseNotesFromLog(other));
  const log = notes === own ? current : withNotes(current, notes);
  if (needsReaction(log) && !needsReaction(other)) return withReaction(log, parseReactionFromLog(other));
  return log;
}

// The text a choice makes of a log: `current` is this computer's text (null when it has none),
// `content` the copy's.
function chosenLog(current, content, choice) {
  if (choice === 'other') return content;
  if (choice === 'combined') return combineLogs(current, content);
  return current;
}

// The side a log copy starts with chosen: the newer one.
export function newerLogChoice(copy) {
  return isCopyNewer(copy) ? 'other' : 'current';
}

// The logs to write for the copies (`{ path, file, current, content }`, in order) and their
// choices (file -> choice; the newer side when none was made): copies of one path apply one
// after the other. Only logs whose text changes are written.
export function chosenLogs(copies, choices = {}) {
  const texts = new Map();
  for (const copy of copies) {
    const before = texts.has(copy.path) ? texts.get(copy.path) : copy.current;
    texts.set(copy.path, chosenLog(before, copy.content, choices[copy.file] ?? newerLogChoice(copy)));
  }
  const original = new Map(copies.map((copy) => [copy.path, copy.current]));
  return [...texts]
    .filter(([path, content]) => content !== null && content !== original.get(path))
    .map(([path, content]) => ({ path, content }));
}
