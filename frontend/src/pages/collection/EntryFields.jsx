import { Rating } from '../../components/Rating.jsx';
import { TextField } from '../../components/TextField.jsx';

export function CreatorAndYear({ kind, form, setField }) {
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

// Books: five stars to click; movies: a slider from 1 to 10 with its value in the label.
export function RatingField({ kind, form, setField }) {
  if (kind.ratingInput === 'stars') {
    return (
      <div className="form-group">
        <label className="form-label">Rating</label>
        <Rating value={form.my_rating} onChange={(value) => setField('my_rating', value)} />
      </div>
    );
  }
  return (
    <div className="form-group">
      <label className="form-label">Rating: {form.my_rating}/10</label>
      <div className="slider-container">
        <input
          className="slider"
          type="range"
          min="1"
          max="10"
          step="1"
          value={form.my_rating ?? 1}
          onChange={(event) => setField('my_rating', Number.parseInt(event.target.value, 10))}
        />
      </div>
    </div>
  );
}

export function NotesField({ form, setField, rows }) {
  return (
    <div className="form-group">
      <label className="form-label">Notes</label>
      <textarea
        className="form-input"
        rows={rows}
        value={form.notes ?? ''}
        onChange={(event) => setField('notes', event.target.value)}
      />
    </div>
  );
}
