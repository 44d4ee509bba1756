import { useCallback, useRef, useState } from 'react';

// useState whose latest value `read()` gives at any time, also to work that outlives the render
// that started it: every change goes through the returned setter, which applies it at once.
export function useStateWithLatest(initial) {
  const [value, setValue] = useState(initial);
  const latest = useRef(value);
  const set = useCallback((change) => {
    latest.current = typeof change === 'function' ? change(latest.current) : change;
    setValue(latest.current);
  }, []);
  const read = useCallback(() => latest.current, []);
  return [value, set, read];
}
