// Drawn radio buttons: a click on an option other than the selected one chooses it.
export function RadioGroup({ options, value, onChange, className = '' }) {
  return (
    <div className={`radio-group ${className}`.trim()}>
      {options.map((option) => (
        <div
          key={option.value}
          className="radio-option"
          onClick={() => {
            if (option.value !== value) onChange(option.value);
          }}
        >
          <div className={option.value === value ? 'radio selected' : 'radio'} />
          <span>{option.label}</span>
        </div>
      ))}
    </div>
  );
}
