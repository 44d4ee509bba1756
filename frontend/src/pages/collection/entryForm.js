// The add and edit form's values, and the entries made from them.

// The defaults that `reset` restores, with the date given.
export function emptyForm(kind, today) {
  return {
    title: '',
    [kind.creatorField]: '',
    year: '',
    my_rating: kind.defaultRating,
    [kind.dateField]: today,
    recommended_by: '',
    notes: '',
    [kind.imageField]: null,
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

function ratingFrom(value) {
  const rating = Number.parseInt(value, 10);
  return Number.isFinite(rating) ? rating : 0;
}

// A new entry: every form value with a fresh id, the year and rating as integers.
export function newEntry(form, id) {
  return { ...form, id, year: yearFrom(form.year), my_rating: ratingFrom(form.my_rating) };
}

// The form filled from an entry and the notes read from its log.
export function formFromEntry(entry, notes) {
  return { ...entry, year: entry.year ?? '', notes };
}

// The selected entry with the form's editable values; id, title, date and path are kept.
export function editedEntry(selected, form, kind) {
  return {
    ...selected,
    [kind.creatorField]: form[kind.creatorField],
    year: yearFrom(form.year),
    my_rating: ratingFrom(form.my_rating),
    recommended_by: form.recommended_by ?? '',
    notes: form.notes,
    [kind.imageField]: form[kind.imageField],
  };
}

// Lookup results over the form: a found creator, year or image replaces the typed one.
export function withLookup(form, found, kind) {
  const next = { ...form };
  if (found[kind.creatorField]) next[kind.creatorField] = found[kind.creatorField];
  if (found.year !== null && found.year !== undefined) next.year = found.year;
  if (found[kind.imageField] !== null && found[kind.imageField] !== undefined)
    next[kind.imageField] = found[kind.imageField];
  return next;
}
