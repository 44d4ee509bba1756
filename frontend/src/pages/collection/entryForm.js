// The add and edit form's values, and the entries made from them.
import { storedFields } from '../../lib/entryFields.js';
import { ratingToNumber } from '../../lib/ratings.js';
import { shelfOf } from '../../lib/shelves.js';

// The stored fields the form holds: all but those the page gives (the id and the log's path)
// and the ISBN an import matched by.
const GIVEN_FIELDS = new Set(['id', 'summary_path', 'isbn']);
const formFields = (kind) => storedFields(kind.type).filter((field) => !GIVEN_FIELDS.has(field));

// The defaults that `reset` restores, with the date given: every field of the form empty, and
// the notes its log keeps. A new entry is not rated until the user rates it: a rating nobody
// chose would be stored as theirs.
export function emptyForm(kind, today) {
  return {
    ...Object.fromEntries(formFields(kind).map((field) => [field, ''])),
    my_rating: 0,
    [kind.dateField]: today,
    notes: '',
    cover: null,
  };
}

// A value that is shown: not null, absent or the empty text.
export function isPresent(value) {
  return value !== null && value !== undefined && value !== '';
}

// The form's year as an integer, or null for an empty field.
function yearFrom(text) {
  if (!isPresent(text)) return null;
  const year = Number.parseInt(text, 10);
  return Number.isFinite(year) ? year : null;
}

// The title as it is stored: without spaces at either end.
export function storedTitle(title) {
  return String(title ?? '').trim();
}

// Characters that show nothing: white space, format and control characters, the Hangul fillers,
// the blank braille pattern, variation selectors.
const INVISIBLE = /[\s\p{Cf}\p{Cc}\u115F\u1160\u3164\uFFA0\u2800\uFE00-\uFE0F]/gu;

// Why a title can't be stored, or null when it can: it must show something besides spaces.
export function titleProblem(title) {
  const text = String(title ?? '');
  if (text === '') return 'Enter a title';
  if (text.replace(INVISIBLE, '') === '') return 'Enter a title: spaces alone are not a title';
  return null;
}

// An entry on a shelf other than the finished one has no date of finishing and no rating.
function withShelfRule(entry, kind) {
  if (shelfOf(entry, kind.type).finished) return { ...entry, status: '' };
  return { ...entry, [kind.dateField]: '', my_rating: 0 };
}

// A new entry: every form value with a fresh id, the title trimmed, the year and rating as
// integers.
export function newEntry(form, id, kind) {
  return withShelfRule(
    {
      ...form,
      id,
      title: storedTitle(form.title),
      year: yearFrom(form.year),
      my_rating: ratingToNumber(form.my_rating),
    },
    kind,
  );
}

// The form filled from an entry and the notes read from its log.
export function formFromEntry(entry, notes) {
  return { ...entry, year: entry.year ?? '', notes };
}

// The selected entry with every value of the form, the title trimmed; id and log path are kept
// (a log keeps its path when its entry's title changes), and so is every stored member the
// form doesn't show or leaves undefined.
export function editedEntry(selected, form, kind) {
  const fromForm = formFields(kind).filter((field) => form[field] !== undefined);
  return withShelfRule(
    {
      ...selected,
      ...Object.fromEntries(fromForm.map((field) => [field, form[field]])),
      title: storedTitle(form.title ?? selected.title),
      year: yearFrom(form.year),
      my_rating: ratingToNumber(form.my_rating),
      recommended_by: form.recommended_by ?? '',
      notes: form.notes,
      status: form.status ?? selected.status ?? '',
      cover: form.cover ?? null,
    },
    kind,
  );
}

// Lookup results over the form: a found creator, year or cover (the stored image's path)
// replaces the typed one.
export function withLookup(form, found, kind) {
  const next = { ...form };
  if (found[kind.creatorField]) next[kind.creatorField] = found[kind.creatorField];
  if (found.year !== null && found.year !== undefined) next.year = found.year;
  if (found.cover !== null && found.cover !== undefined) next.cover = found.cover;
  return next;
}

// Whether the form differs from the values it opened with, so that closing it loses something.
export function formChanged(form, opened) {
  const fields = new Set([...Object.keys(form), ...Object.keys(opened)]);
  return [...fields].some((field) => form[field] !== opened[field]);
}
