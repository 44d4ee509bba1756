import { useId } from 'react';
import { Rating } from '../../components/Rating.jsx';
import { isRated } from '../../lib/ratings.js';
import { SelectField } from '../../components/SelectField.jsx';
import { TextField } from '../../components/TextField.jsx';
import { SHELVES, shelfOf } from '../../lib/shelves.js';
import { TagField } from './TagField.jsx';

function CreatorAndYear({ kind, form, setField }) {
  return (
    <div className="form-row">
      <TextField
        label={kind.creatorLabel}
        value={form[kind.creatorField]}
        onChange={(value) => setField(kind.creatorField, value)}
      />
      <TextField label="Year" type="number" value={form.year} onChange={(value) => setField('year', value)} />
    </div>
  );
}

// Books: five stars, a radio group named "Rating", with a button that takes the rating back;
// movies: a slider from 0 (not rated) to 10 with its value in the label. A new entry starts
// unrated, so only a rating the user chose is ever stored.
function RatingField({ kind, form, setField }) {
  const sliderId = useId();
  const rated = isRated(form.my_rating);
  if (kind.ratingInput === 'stars') {
    return (
      <div className="form-group">
        <div className="form-label" aria-hidden="true">
          Rating
        </div>
        <div className="rating-field">
          <Rating value={form.my_rating} onChange={(value) => setField('my_rating', value)} />
          {rated ? (
            <button type="button" className="rating-clear" onClick={() => setField('my_rating', 0)}>
              Clear rating
            </button>
          ) : (
            <span className="rating-none">Not rated</span>
          )}
        </div>
      </div>
    );
  }
  const shown = rated ? `${form.my_rating}/10` : 'Not rated';
  return (
    <div className="form-group">
      <label className="form-label" htmlFor={sliderId}>
        Rating: {shown}
      </label>
      <div className="slider-container">
        <input
          id={sliderId}
          className="slider"
          type="range"
          min="0"
          max="10"
          step="1"
          value={form.my_rating ?? 0}
          aria-valuetext={shown}
          onChange={(event) => setField('my_rating', Number.parseInt(event.target.value, 10))}
        />
      </div>
    </div>
  );
}

export function NotesField({ form, setField, rows }) {
  const id = useId();
  return (
    <div className="form-group">
      <label className="form-label" htmlFor={id}>
        Notes
      </label>
      <textarea
        id={id}
        className="form-input"
        rows={rows}
        value={form.notes ?? ''}
        onChange={(event) => setField('notes', event.target.value)}
      />
    </div>
  );
}

// The shelf, and the date of finishing for an entry on the finished shelf (the others have
// none).
function ShelfAndDate({ kind, form, setField }) {
  const shelf = shelfOf(form, kind.type);
  return (
    <div className="form-row">
      <SelectField
        label="Shelf"
        value={shelf.id}
        options={SHELVES[kind.type].map(({ id, label }) => ({ value: id, label }))}
        onChange={(value) => setField('status', value)}
        className="shelf-select"
      />
      {shelf.finished && (
        <TextField
          label={kind.dateLabel}
          type="date"
          value={form[kind.dateField]}
          onChange={(value) => setField(kind.dateField, value)}
        />
      )}
    </div>
  );
}

// Creator, year, shelf, date, rating, who recommended it and the tags: the fields the add and
// the edit form share. Only a finished entry has a date and a rating.
export function EntryFacts({ kind, form, setField }) {
  return (
    <>
      <CreatorAndYear kind={kind} form={form} setField={setField} />
      <ShelfAndDate kind={kind} form={form} setField={setField} />
      {shelfOf(form, kind.type).finished && <RatingField kind={kind} form={form} setField={setField} />}
      <TextField
        label="Recommended By"
        value={form.recommended_by}
        onChange={(value) => setField('recommended_by', value)}
      />
      <TagField value={form.tags} onChange={(value) => setField('tags', value)} />
    </>
  );
}
