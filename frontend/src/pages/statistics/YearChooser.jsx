import { useId } from 'react';

const ALL_TIME = 'all';

// The period the page shows: one of `years` (newest first) or all time (null).
export function YearChooser({ years, year, onChange }) {
  const id = useId();
  return (
    <div className="year-chooser">
      <label className="form-label" htmlFor={id}>
        Period
      </label>
      <select
        id={id}
        className="form-input year-chooser-select"
        value={year === null ? ALL_TIME : String(year)}
        onChange={(event) => onChange(event.target.value === ALL_TIME ? null : Number(event.target.value))}
      >
        {years.map((shown) => (
          <option key={shown} value={String(shown)}>
            {shown}
          </option>
        ))}
        <option value={ALL_TIME}>All time</option>
      </select>
    </div>
  );
}
