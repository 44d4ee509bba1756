// A native check box drawn as the design's box: Tab reaches it, Space toggles it, and the whole
// row, label included, takes a click.
export function Checkbox({ checked, onChange, label }) {
  return (
    <label className="checkbox-group">
      <input
        type="checkbox"
        className="visually-hidden"
        checked={checked}
        onChange={(event) => onChange(event.target.checked)}
      />
      <span className={checked ? 'checkbox checked' : 'checkbox'} aria-hidden="true">
        {checked && '✓'}
      </span>
      <span className="checkbox-label">{label}</span>
    </label>
  );
}
