import { useEffect, useRef, useState } from 'react';

const FIRST_CHUNK = 12;
const CHUNK = 24;
// How far below the visible part of the page the next cards are already drawn.
const AHEAD = '800px 0px';

// Draws a long list a chunk at a time: the first chunk at once, the next whenever the marker
// after the last drawn item comes near the scrolling page's visible part. A journal of
// thousands of entries then draws and searches as fast as a small one.
export function useGrowingLimit(total) {
  const [limit, setLimit] = useState(FIRST_CHUNK);
  const marker = useRef(null);

  useEffect(() => {
    const node = marker.current;
    if (!node || limit >= total) return undefined;
    const observer = new IntersectionObserver(
      (records) => {
        if (records.some((record) => record.isIntersecting)) setLimit((current) => current + CHUNK);
      },
      { root: node.closest('.page-content'), rootMargin: AHEAD },
    );
    observer.observe(node);
    return () => observer.disconnect();
  }, [limit, total]);

  return { limit, marker, more: limit < total };
}
