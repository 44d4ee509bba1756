import { useEffect, useState } from 'react';

// False until the frame that first paints the component has been drawn, then true: what comes
// below the fold can wait for it, so the first screen never waits for what is not seen yet.
export function useAfterFirstPaint() {
  const [painted, setPainted] = useState(false);
  useEffect(() => {
    let timer;
    const frame = requestAnimationFrame(() => {
      timer = setTimeout(() => setPainted(true));
    });
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, []);
  return painted;
}
