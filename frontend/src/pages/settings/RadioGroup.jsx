import { useId } from 'react';

// Native radio buttons named `label` as a group, each drawn as the design's circle: Tab reaches
// the chosen one and the arrow keys choose another.
export function RadioGroup({ label, options, value, onChange, className = '' }) {
  const group = useId();
  return (
    <div className={`radio-group ${className}`.trim()} role="radiogroup" aria-label={label}>
      {options.map((option) => (
        <label key={option.value} className="radio-option">
          <input
            type="radio"
            className="visually-hidden"
            name={group}
            value={option.value}
            checked={option.value === value}
            onChange={() => onChange(option.value)}
          />
          <span className={option.value === value ? 'radio selected' : 'radio'} aria-hidden="true" />
          <span>{option.label}</span>
        </label>
      ))}
    </div>
  );
}
