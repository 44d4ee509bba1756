import { SelectField } from '../../components/SelectField.jsx';

const ALL_TIME = 'all';

// The period the page shows: one of `years` (newest first) or all time (null).
export function YearChooser({ years, year, onChange }) {
  const options = [
    ...years.map((shown) => ({ value: String(shown), label: shown })),
    { value: ALL_TIME, label: 'All time' },
  ];
  return (
    <SelectField
      label="Period"
      value={year === null ? ALL_TIME : String(year)}
      options={options}
      onChange={(value) => onChange(value === ALL_TIME ? null : Number(value))}
      className="year-chooser-select"
      groupClassName="year-chooser"
    />
  );
}
