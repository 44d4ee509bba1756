// A drawn check box; the whole row, label included, toggles it.
export function Checkbox({ checked, onChange, label }) {
  return (
    <div className="checkbox-group" onClick={() => onChange(!checked)}>
      <div className={checked ? 'checkbox checked' : 'checkbox'}>{checked && '✓'}</div>
      <span className="checkbox-label">{label}</span>
    </div>
  );
}
