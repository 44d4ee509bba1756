import { useId } from 'react';

// A labelled field whose every edit goes straight to `onChange`; `onBlur` hears it lose focus.
export function TextField({ label, type = 'text', value, onChange, onBlur, placeholder, className = '' }) {
  const id = useId();
  return (
    <div className="form-group">
      <label className="form-label" htmlFor={id}>
        {label}
      </label>
      <input
        id={id}
        type={type}
        className={`form-input ${className}`.trim()}
        value={value ?? ''}
        placeholder={placeholder}
        onChange={(event) => onChange(event.target.value)}
        onBlur={onBlur}
      />
    </div>
  );
}
