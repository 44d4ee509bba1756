import { useId } from 'react';

// A labelled choice of `options` ({ value, label }, values as text); `onChange` hears the chosen
// value. `groupClassName` is the box around label and menu, `className` the menu's own.
export function SelectField({ label, value, options, onChange, className = '', groupClassName = 'form-group' }) {
  const id = useId();
  return (
    <div className={groupClassName}>
      <label className="form-label" htmlFor={id}>
        {label}
      </label>
      <select
        id={id}
        className={`form-input ${className}`.trim()}
        value={value}
        onChange={(event) => onChange(event.target.value)}
      >
        {options.map((option) => (
          <option key={option.value} value={option.value}>
            {option.label}
          </option>
        ))}
      </select>
    </div>
  );
}
