import { useState } from 'react';
import { parseYears } from '../../lib/calendar.js';

// The years field: its text follows the typing, so it may be emptied before a new number is
// typed; every number typed sets the count within its bounds at once, and the text takes that
// count when the field is left or Enter is pressed.
export function useYearsField(initial) {
  const [years, setYears] = useState(initial);
  const [text, setText] = useState(String(initial));

  const change = (typed) => {
    setText(typed);
    const count = parseYears(typed);
    if (count !== null) setYears(count);
  };
  const settle = () => setText(String(years));

  return {
    years,
    inputProps: {
      value: text,
      onChange: (event) => change(event.target.value),
      onBlur: settle,
      onKeyDown: (event) => {
        if (event.key === 'Enter') settle();
      },
    },
  };
}
